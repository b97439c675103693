// SPDX-License-Identifier: MIT
// Windows: the same steps with the system's own calls, so that "I/O error N" carries the
// system's error code as everywhere else on Windows.
#ifdef _WIN32

#include <algorithm>

#include "report/file_steps.h"
#include "report/temporary_name.h"

namespace fieldlab::report::steps {

// Puts a file's bytes on disk in one of two ways: through a new file that is renamed over the
// target, or by overwriting the old file where it stands. The first way runs in a fixed order:
// constructing NewFile creates the file, Write fills it, and Replace flushes, closes and renames
// it. Until the rename succeeds, the destructor deletes the new file and the target keeps its old
// bytes. Failed steps take the system's error code through Fail, which throws a WriteError holding
// both a text and a WriteFailure kind.
std::string ReportMessage(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return "File access denied";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "Disk full";
    default:
      return "I/O error " + std::to_string(error);
  }
}

// Sorts more finely than the text does: a sharing violation, error 32, reads "I/O error 32" but
// counts as kAccessDenied here.
WriteFailure FailureOf(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return WriteFailure::kAccessDenied;
    case ERROR_WRITE_PROTECT:
      return WriteFailure::kReadOnlyDisk;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return WriteFailure::kNoFolder;
    case ERROR_FILENAME_EXCED_RANGE:
      return WriteFailure::kNameTooLong;
    case ERROR_CANT_RESOLVE_FILENAME:
      return WriteFailure::kLinkLoop;
    case ERROR_FILE_TOO_LARGE:
      return WriteFailure::kFileTooLarge;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return WriteFailure::kDiskFull;
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE:
      return WriteFailure::kReaderGone;
    default:
      return WriteFailure::kOther;
  }
}

void Fail(DWORD error, WriteFailure failure, const fs::path& where) {
  throw WriteError(ReportMessage(error), failure, static_cast<int>(error), where);
}

bool FolderRefused(const WriteError& error) {
  // FailureOf never yields this kind. It comes from the NewFile constructor, so a denied open or
  // rename of the file itself is not mistaken for a folder's refusal.
  return error.failure() == WriteFailure::kReadOnlyFolder;
}

NewFile::NewFile(const fs::path& target) : target_(target) {
  for (int attempt = 1; handle_ == INVALID_HANDLE_VALUE; ++attempt) {
    name_ = TemporaryName(target);
    handle_ = ::CreateFileW(name_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ != INVALID_HANDLE_VALUE) break;
    const DWORD error = ::GetLastError();
    // A name already taken gets a fresh one; the hundredth collision in a row is reported as a
    // failure.
    if ((error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) && attempt < 100) continue;
    name_.clear();
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const WriteFailure failure =
        error == ERROR_ACCESS_DENIED ? WriteFailure::kReadOnlyFolder : FailureOf(error);
    const bool of_folder =
        failure == WriteFailure::kReadOnlyFolder || failure == WriteFailure::kNoFolder;
    Fail(error, failure, of_folder ? folder : target);
  }
}

NewFile::~NewFile() {
  if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  if (!name_.empty()) ::DeleteFileW(name_.c_str());
}

namespace {

void WriteAll(HANDLE handle, std::string_view bytes, const fs::path& where) {
  while (!bytes.empty()) {
    // WriteFile counts in 32 bits while size_t may be wider, so the bytes go in pieces of at most
    // 1 MiB: 2.5 MiB takes three calls if each writes its whole piece.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data(), chunk, &written, nullptr)) {
      Fail(::GetLastError(), where);
    }
    // Success with nothing written would otherwise repeat this loop without end.
    if (written == 0) Fail(ERROR_WRITE_FAULT, where);
    bytes.remove_prefix(written);
  }
}

}  // namespace

void NewFile::Write(std::string_view bytes) {
  WriteAll(handle_, bytes, target_);
}

void NewFile::Replace() {
  if (!::FlushFileBuffers(handle_)) Fail(::GetLastError(), target_);
  const HANDLE handle = handle_;
  // Cleared before the close, so that the destructor does not close the same handle again if Fail
  // throws. The close must precede the rename, because the handle was opened with no sharing.
  handle_ = INVALID_HANDLE_VALUE;
  if (!::CloseHandle(handle)) Fail(::GetLastError(), target_);
  // Write-through: the call returns once the rename is on the disk.
  if (!::MoveFileExW(name_.c_str(), target_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = ::GetLastError();
    // An old file held open by another program without the right to delete it.
    Fail(error, error == ERROR_ACCESS_DENIED ? WriteFailure::kNotReplaced : FailureOf(error),
         target_);
  }
  // The name now belongs to no file of ours; left set, it would have the destructor try to delete
  // it.
  name_.clear();
}

void OverwriteInPlace(const fs::path& path, std::string_view bytes) {
  // OPEN_EXISTING neither creates nor truncates, so the old bytes are still there while room is
  // claimed.
  const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    Fail(error, error == ERROR_ACCESS_DENIED ? WriteFailure::kReadOnlyFile : FailureOf(error),
         path);
  }
  struct Closer {
    HANDLE handle;
    ~Closer() { ::CloseHandle(handle); }
  } closer{handle};
  // The room first: the end of a shorter file moved to the new size claims it, or fails on a
  // full disk before a byte has changed.
  LARGE_INTEGER size;
  size.QuadPart = static_cast<LONGLONG>(bytes.size());
  LARGE_INTEGER old{};
  if (!::GetFileSizeEx(handle, &old)) Fail(::GetLastError(), path);
  // From 100 bytes to 300, the file is extended to 300 here; from 300 to 100, this is skipped and
  // the end is moved only after the write.
  if (size.QuadPart > old.QuadPart) {
    if (!::SetFilePointerEx(handle, size, nullptr, FILE_BEGIN) || !::SetEndOfFile(handle)) {
      Fail(::GetLastError(), path);
    }
  }
  // Claiming room leaves the file pointer at the new end, and WriteAll writes from wherever the
  // pointer stands.
  LARGE_INTEGER start{};
  if (!::SetFilePointerEx(handle, start, nullptr, FILE_BEGIN)) Fail(::GetLastError(), path);
  WriteAll(handle, bytes, path);
  // Cuts off what remains of a longer old file.
  if (!::SetFilePointerEx(handle, size, nullptr, FILE_BEGIN) || !::SetEndOfFile(handle)) {
    Fail(::GetLastError(), path);
  }
  if (!::FlushFileBuffers(handle)) Fail(::GetLastError(), path);
}

void SyncFolder(const fs::path&) {
  // MOVEFILE_WRITE_THROUGH has done it.
}

}  // namespace fieldlab::report::steps

#endif  // _WIN32
