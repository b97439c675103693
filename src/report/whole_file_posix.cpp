// SPDX-License-Identifier: MIT
// Linux and macOS: a new file, fsync, rename.
#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <string>

#include "platform/errors.h"
#include "report/temporary_name.h"
#include "report/whole_file.h"

namespace fieldlab::report {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      throw platform::IoError("File access denied");
    case ENOSPC:
      throw platform::IoError("Disk full");
    default:
      throw platform::IoError("I/O error " + std::to_string(error));
  }
}

// A write past a file-size limit raises SIGXFSZ, which would end the program with the drawing
// lost; ignored, the write fails with EFBIG and is reported like any other failure.
class FileSizeSignalIgnored {
 public:
  FileSizeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    saved_ = ::sigaction(SIGXFSZ, &ignore, &old_) == 0;
  }
  FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
  FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;
  ~FileSizeSignalIgnored() {
    if (saved_) ::sigaction(SIGXFSZ, &old_, nullptr);
  }

 private:
  struct sigaction old_ {};
  bool saved_ = false;
};

// Refuses what must not be replaced and returns the permissions to keep: those of the old file,
// or none when there is none (or only a link), so that the new file gets the defaults.
std::optional<mode_t> CheckTarget(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return std::nullopt;
    Fail(errno);
  }
  if (S_ISLNK(info.st_mode)) return std::nullopt;  // the link goes, its target is never touched
  if (S_ISDIR(info.st_mode)) Fail(EISDIR);
  // Opening a FIFO would block the window until a reader comes; a device or a socket is no
  // place for a report either.
  if (!S_ISREG(info.st_mode)) Fail(EACCES);
  // A file the user may not write stays as it is, as an overwrite in place would have left it.
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) Fail(errno);
  return info.st_mode & 0777;
}

// The new file next to the old one; removed again unless it has replaced the old one.
class NewFile {
 public:
  explicit NewFile(const fs::path& target) {
    for (int attempt = 1; fd_ < 0; ++attempt) {
      name_ = TemporaryName(target);
      // Mode 0666 lets the umask and a default ACL of the folder act as on any new file.
      fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd_ < 0 && (errno != EEXIST || attempt == 100)) Fail(errno);
    }
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!name_.empty()) ::unlink(name_.c_str());
  }

  // Best effort: a folder that keeps no permissions (a FAT stick) still gets its report.
  void KeepMode(mode_t mode) { (void)::fchmod(fd_, mode); }

  void Write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) Fail(errno);
      if (n == 0) Fail(EIO);
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  void Replace(const fs::path& target) {
    if (::fsync(fd_) != 0) Fail(errno);
    const int fd = fd_;
    fd_ = -1;
    // Linux closes the descriptor even when close is interrupted, and the data is on the disk.
    if (::close(fd) != 0 && errno != EINTR) Fail(errno);
    if (::rename(name_.c_str(), target.c_str()) != 0) Fail(errno);
    name_.clear();
  }

 private:
  fs::path name_;
  int fd_ = -1;
};

// Makes the rename itself durable. The report is in place by now, so a failure here is not
// reported as a failed report.
void SyncFolder(const fs::path& target) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

void WriteWholeFile(const fs::path& path, std::string_view bytes) {
  const FileSizeSignalIgnored no_signal;
  const std::optional<mode_t> mode = CheckTarget(path);
  NewFile file(path);
  if (mode) file.KeepMode(*mode);
  file.Write(bytes);
  file.Replace(path);
  SyncFolder(path);
}

}  // namespace fieldlab::report

#endif  // _WIN32
