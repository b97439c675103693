// SPDX-License-Identifier: MIT
// Windows: the same steps with the system's own calls, so that "I/O error N" carries the
// system's error code as everywhere else on Windows.
#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/errors.h"
#include "report/temporary_name.h"
#include "report/whole_file.h"

namespace fieldlab::report {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      throw platform::IoError("File access denied");
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      throw platform::IoError("Disk full");
    default:
      throw platform::IoError("I/O error " + std::to_string(error));
  }
}

// Refuses what must not be replaced. A read-only file stays as it is, as an overwrite in place
// would have left it.
void CheckTarget(const fs::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return;
    Fail(error);
  }
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return;  // a link goes, its target stays
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) Fail(ERROR_ACCESS_DENIED);
}

// The new file next to the old one; removed again unless it has replaced the old one.
class NewFile {
 public:
  explicit NewFile(const fs::path& target) {
    for (int attempt = 1; handle_ == INVALID_HANDLE_VALUE; ++attempt) {
      name_ = TemporaryName(target);
      handle_ = ::CreateFileW(name_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle_ != INVALID_HANDLE_VALUE) break;
      const DWORD error = ::GetLastError();
      if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt == 100) {
        Fail(error);
      }
    }
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    if (!name_.empty()) ::DeleteFileW(name_.c_str());
  }

  void Write(std::string_view bytes) {
    while (!bytes.empty()) {
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
      DWORD written = 0;
      if (!::WriteFile(handle_, bytes.data(), chunk, &written, nullptr)) Fail(::GetLastError());
      if (written == 0) Fail(ERROR_WRITE_FAULT);
      bytes.remove_prefix(written);
    }
  }

  void Replace(const fs::path& target) {
    if (!::FlushFileBuffers(handle_)) Fail(::GetLastError());
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(handle)) Fail(::GetLastError());
    // Write-through: the call returns once the rename is on the disk.
    if (!::MoveFileExW(name_.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      Fail(::GetLastError());
    }
    name_.clear();
  }

 private:
  fs::path name_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace

void WriteWholeFile(const fs::path& path, std::string_view bytes) {
  CheckTarget(path);
  NewFile file(path);
  file.Write(bytes);
  file.Replace(path);
}

}  // namespace fieldlab::report

#endif  // _WIN32
