// SPDX-License-Identifier: MIT
// Linux and macOS: a new file, fsync, rename.
#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>

#include "report/file_steps.h"
#include "report/whole_file.h"

namespace fieldlab::report {

namespace {

namespace fs = std::filesystem;
using steps::Fail;

// Refuses what must not be replaced and returns the permissions to keep: those of the old file,
// or none when there is none (or only a link), so that the new file gets the defaults.
std::optional<mode_t> CheckTarget(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return std::nullopt;
    Fail(errno, path);
  }
  if (S_ISLNK(info.st_mode)) return std::nullopt;  // the link goes, its target is never touched
  if (S_ISDIR(info.st_mode)) Fail(EISDIR, path);
  // Opening a FIFO would block the window until a reader comes; a device or a socket is no
  // place for a report either.
  if (!S_ISREG(info.st_mode)) Fail(EACCES, WriteFailure::kNotAFile, path);
  // A file the user may not write stays as it is, as an overwrite in place would have left it.
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    const int error = errno;
    Fail(error, error == EROFS ? WriteFailure::kReadOnlyDisk : WriteFailure::kReadOnlyFile, path);
  }
  return info.st_mode & 0777;
}

}  // namespace

void WriteWholeFile(const fs::path& path, std::string_view bytes) {
  const steps::SignalIgnored no_size_signal(SIGXFSZ);
  const std::optional<mode_t> mode = CheckTarget(path);
  std::optional<steps::NewFile> file;
  try {
    file.emplace(path);
  } catch (const WriteError& error) {
    // Only an old file of this name, never a link, is written in place.
    if (!mode || !steps::FolderRefused(error)) throw;
    steps::OverwriteInPlace(path, bytes);
    return;
  }
  if (mode) file->KeepMode(*mode);
  file->Write(bytes);
  file->Replace();
  steps::SyncFolder(path);
}

}  // namespace fieldlab::report

#endif  // _WIN32
