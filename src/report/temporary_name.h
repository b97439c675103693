// SPDX-License-Identifier: MIT
#pragma once
// The name of the new file that is written before it replaces the old one.
#include <filesystem>

namespace fieldlab::report {

// A hidden name in the folder of path that no other program is likely to use:
// ".potenc.txt.k3x9qa" for "potenc.txt". Each call draws a new one.
std::filesystem::path TemporaryName(const std::filesystem::path& path);

}  // namespace fieldlab::report
