// SPDX-License-Identifier: MIT
#pragma once
// The steps WriteWholeFile and WriteNamedOutput share: the errors, the new file beside the old
// one, the overwrite in place. Internal to the report library.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "report/whole_file.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <signal.h>
#include <sys/types.h>
#endif

namespace fieldlab::report::steps {

namespace fs = std::filesystem;

#ifdef _WIN32
using SystemError = DWORD;
#else
using SystemError = int;  // errno
#endif

// The report's own text for an error: "File access denied", "Disk full" or "I/O error N".
std::string ReportMessage(SystemError error);

// What an error means where the step that met it tells nothing more.
WriteFailure FailureOf(SystemError error);

[[noreturn]] void Fail(SystemError error, WriteFailure failure, const fs::path& where);
[[noreturn]] inline void Fail(SystemError error, const fs::path& where) {
  Fail(error, FailureOf(error), where);
}

// True for the errors of a folder that takes no new file from this user.
bool FolderRefused(const WriteError& error);

#ifndef _WIN32
// Ignores a signal while it lives: SIGXFSZ, which a write past a file-size limit would end the
// program with (the write fails with EFBIG instead), and SIGPIPE, which a reader that goes away
// would (EPIPE instead).
class SignalIgnored {
 public:
  explicit SignalIgnored(int signal);
  SignalIgnored(const SignalIgnored&) = delete;
  SignalIgnored& operator=(const SignalIgnored&) = delete;
  ~SignalIgnored();

 private:
  int signal_;
  struct sigaction old_ {};
  bool saved_ = false;
};
#endif

// The new file next to target; removed again unless it has replaced target. Creating it raises
// WriteError (kReadOnlyFolder where the folder refuses it).
class NewFile {
 public:
  explicit NewFile(const fs::path& target);
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile();

#ifndef _WIN32
  // Best effort: a folder that keeps no permissions (a FAT stick) still gets its file.
  void KeepMode(mode_t mode);
#endif
  void Write(std::string_view bytes);
  // Flushes the new file to the disk and renames it over target.
  void Replace();

 private:
  fs::path target_;
  fs::path name_;
#ifdef _WIN32
  HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
  int fd_ = -1;
#endif
};

// Overwrites the regular file at path with bytes, for a folder that takes no new file. Room for
// the bytes is claimed first where the system can, so that a full disk or a size limit leaves
// the old bytes as they were.
void OverwriteInPlace(const fs::path& path, std::string_view bytes);

// Makes a rename in the folder durable. Best effort: the file is in place by then.
void SyncFolder(const fs::path& file);

}  // namespace fieldlab::report::steps
