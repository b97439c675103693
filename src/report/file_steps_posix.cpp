// SPDX-License-Identifier: MIT
// Linux and macOS: a new file, fsync, rename; or an overwrite in place.
#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "report/file_steps.h"
#include "report/temporary_name.h"

namespace fieldlab::report::steps {

std::string ReportMessage(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return "File access denied";
    case ENOSPC:
      return "Disk full";
    default:
      return "I/O error " + std::to_string(error);
  }
}

WriteFailure FailureOf(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return WriteFailure::kAccessDenied;
    case EROFS:
      return WriteFailure::kReadOnlyDisk;
    case EISDIR:
      return WriteFailure::kFolderInTheWay;
    case ENOENT:
    case ENOTDIR:
      return WriteFailure::kNoFolder;
    case ENAMETOOLONG:
      return WriteFailure::kNameTooLong;
    case ELOOP:
      return WriteFailure::kLinkLoop;
    case EFBIG:
      return WriteFailure::kFileTooLarge;
    case ENOSPC:
    case EDQUOT:
      return WriteFailure::kDiskFull;
    case ENXIO:
    case ECONNREFUSED:
      return WriteFailure::kNoReader;
    case EPIPE:
    case ECONNRESET:
      return WriteFailure::kReaderGone;
    case ETIMEDOUT:
      return WriteFailure::kStalled;
    default:
      return WriteFailure::kOther;
  }
}

void Fail(int error, WriteFailure failure, const fs::path& where) {
  throw WriteError(ReportMessage(error), failure, error, where);
}

bool FolderRefused(const WriteError& error) {
  return error.failure() == WriteFailure::kReadOnlyFolder;
}

SignalIgnored::SignalIgnored(int signal) : signal_(signal) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  saved_ = ::sigaction(signal_, &ignore, &old_) == 0;
}

SignalIgnored::~SignalIgnored() {
  if (saved_) ::sigaction(signal_, &old_, nullptr);
}

NewFile::NewFile(const fs::path& target) : target_(target) {
  for (int attempt = 1; fd_ < 0; ++attempt) {
    name_ = TemporaryName(target);
    // Mode 0666 lets the umask and a default ACL of the folder act as on any new file.
    fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ >= 0) break;
    const int error = errno;
    if (error == EEXIST && attempt < 100) continue;
    name_.clear();
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const WriteFailure failure =
        error == EACCES || error == EPERM ? WriteFailure::kReadOnlyFolder : FailureOf(error);
    const bool of_folder =
        failure == WriteFailure::kReadOnlyFolder || failure == WriteFailure::kNoFolder;
    Fail(error, failure, of_folder ? folder : target);
  }
}

NewFile::~NewFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!name_.empty()) ::unlink(name_.c_str());
}

void NewFile::KeepMode(mode_t mode) {
  (void)::fchmod(fd_, mode);
}

namespace {

void WriteAll(int fd, std::string_view bytes, const fs::path& where) {
  for (off_t at = 0; !bytes.empty();) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(errno, where);
    if (n == 0) Fail(EIO, where);
    bytes.remove_prefix(static_cast<std::size_t>(n));
    at += n;
  }
}

}  // namespace

void NewFile::Write(std::string_view bytes) {
  WriteAll(fd_, bytes, target_);
}

void NewFile::Replace() {
  if (::fsync(fd_) != 0) Fail(errno, target_);
  const int fd = fd_;
  fd_ = -1;
  // Linux closes the descriptor even when close is interrupted, and the data is on the disk.
  if (::close(fd) != 0 && errno != EINTR) Fail(errno, target_);
  if (::rename(name_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    // A folder with the sticky bit keeps another user's file from being replaced, however
    // writable it is.
    const bool refused = error == EACCES || error == EPERM || error == EBUSY;
    Fail(error, refused ? WriteFailure::kNotReplaced : FailureOf(error), target_);
  }
  name_.clear();
}

void OverwriteInPlace(const fs::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    Fail(error, error == EACCES || error == EPERM ? WriteFailure::kReadOnlyFile : FailureOf(error),
         path);
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  // Whatever took the file's place since it was looked at is not written through.
  if (::fstat(fd, &info) != 0) Fail(errno, path);
  if (!S_ISREG(info.st_mode)) Fail(EACCES, WriteFailure::kNotAFile, path);
#ifdef __linux__
  // The kernel's own reservation, without the C library's emulation that writes zeros into the
  // old file on a file system that has none.
  if (!bytes.empty() && ::fallocate(fd, 0, 0, static_cast<off_t>(bytes.size())) != 0) {
    const int error = errno;
    if (error == ENOSPC || error == EDQUOT || error == EFBIG) Fail(error, path);
  }
#endif
  WriteAll(fd, bytes, path);
  if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) Fail(errno, path);
  if (::fsync(fd) != 0) Fail(errno, path);
}

void SyncFolder(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace fieldlab::report::steps

#endif  // _WIN32
