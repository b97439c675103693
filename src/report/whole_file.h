// SPDX-License-Identifier: MIT
#pragma once
// Replacing a file so that it appears whole or not at all.
#include <filesystem>
#include <string_view>

namespace fieldlab::report {

// Writes bytes to a new file in the folder of path, flushes it to the disk and renames it over
// path. A link at path is replaced, never written through; a folder, a device, a FIFO or a
// socket there, or a file the user may not write, is refused. A failure raises
// platform::IoError with the message of its cause, removes the new file and leaves whatever was
// at path as it was. A replaced file's permissions are kept; a new one gets those of any newly
// created file.
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace fieldlab::report
