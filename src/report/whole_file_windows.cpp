// SPDX-License-Identifier: MIT
// Windows: the same steps with the system's own calls.
#ifdef _WIN32

#include <optional>

#include "report/file_steps.h"
#include "report/whole_file.h"

namespace fieldlab::report {

namespace {

namespace fs = std::filesystem;
using steps::Fail;

// Refuses what must not be replaced; true when there is an old file (not a link) to replace. A
// read-only file stays as it is, as an overwrite in place would have left it.
bool CheckTarget(const fs::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return false;
    Fail(error, path);
  }
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return false;  // a link goes, its target stays
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    Fail(ERROR_ACCESS_DENIED, WriteFailure::kFolderInTheWay, path);
  }
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    Fail(ERROR_ACCESS_DENIED, WriteFailure::kReadOnlyFile, path);
  }
  return true;
}

}  // namespace

void WriteWholeFile(const fs::path& path, std::string_view bytes) {
  const bool old = CheckTarget(path);
  std::optional<steps::NewFile> file;
  try {
    file.emplace(path);
  } catch (const WriteError& error) {
    if (!old || !steps::FolderRefused(error)) throw;
    steps::OverwriteInPlace(path, bytes);
    return;
  }
  file->Write(bytes);
  file->Replace();
}

}  // namespace fieldlab::report

#endif  // _WIN32
