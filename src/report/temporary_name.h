// SPDX-License-Identifier: MIT
#pragma once
// The name of the new file that is written before it replaces the old one.
#include <filesystem>

namespace fieldlab::report {

// A hidden name in the folder of path that no other program is likely to use:
// ".potenc.txt.k3x9qa" for "potenc.txt". Of a long name only the first 40 bytes are kept (cut
// between characters), so the new name stays short whatever the old one's length: a name as
// long as the system allows must still get its new file. Each call draws a new one.
std::filesystem::path TemporaryName(const std::filesystem::path& path);

}  // namespace fieldlab::report
