// SPDX-License-Identifier: MIT
// Linux and macOS: the links followed by hand, so that the new file goes beside their target;
// streams written with the signals of a vanished reader or a size limit turned into errors.
#ifndef _WIN32

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "report/file_steps.h"
#include "report/named_output.h"

namespace fieldlab::report {

namespace {

namespace fs = std::filesystem;
using steps::Fail;

// Where a named output ends up.
struct Place {
  enum class Kind { kDescriptor, kMissing, kExisting } kind;
  fs::path path;  // the end of the links, its folder without links
  int descriptor = -1;
  struct stat info {};
};

// "123" → 123; nothing for anything else.
std::optional<int> Number(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The descriptor of this process that a path of /proc names: /dev/stdout and /dev/fd/N lead
// there on Linux. Its link's target is what the descriptor was opened on, a pipe or a socket
// perhaps, and a file written through it would lose what the shell asked for (an append, say).
std::optional<int> DescriptorNamed(const fs::path& path) {
#ifdef __linux__
  std::string_view rest = path.native();
  auto take = [&rest](std::string_view prefix) {
    if (rest.substr(0, prefix.size()) != prefix) return false;
    rest.remove_prefix(prefix.size());
    return true;
  };
  if (!take("/proc/")) return std::nullopt;
  const std::string pid = std::to_string(::getpid());
  if (!take("self/") && !take("thread-self/") && !(take(pid) && take("/"))) return std::nullopt;
  if (take("task/")) {
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos || !Number(rest.substr(0, slash))) return std::nullopt;
    rest.remove_prefix(slash + 1);
  }
  if (!take("fd/")) return std::nullopt;
  return Number(rest);
#else
  (void)path;
  return std::nullopt;
#endif
}

// Follows the links from path to their end, resolving the folders on the way.
Place Resolve(const fs::path& named) {
  fs::path path = named;
  for (int hop = 0;; ++hop) {
    if (hop > 40) Fail(ELOOP, named);
    std::error_code ignored;
    // Not normalised: ".." after a linked folder is the parent of the link's target, which only
    // the system's own resolution knows.
    const fs::path absolute = fs::absolute(path, ignored);
    const fs::path folder = absolute.parent_path();
    const fs::path name = absolute.filename();
    if (name.empty() || name == "." || name == "..") {
      struct stat info {};
      if (::stat(absolute.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) Fail(EISDIR, absolute);
      Fail(ENOENT, absolute);
    }
    char real[PATH_MAX];
    if (::realpath(folder.c_str(), real) == nullptr) Fail(errno, folder.lexically_normal());
    const fs::path full = fs::path(real) / name;
    if (const std::optional<int> descriptor = DescriptorNamed(full)) {
      return {Place::Kind::kDescriptor, full, *descriptor};
    }
    Place place{Place::Kind::kExisting, full};
    if (::lstat(full.c_str(), &place.info) != 0) {
      if (errno != ENOENT) Fail(errno, full);
      place.kind = Place::Kind::kMissing;  // a link that points nowhere yet makes its target
      return place;
    }
    if (!S_ISLNK(place.info.st_mode)) return place;
    char target[PATH_MAX];
    const ssize_t size = ::readlink(full.c_str(), target, sizeof target);
    if (size < 0) Fail(errno, full);
    if (static_cast<std::size_t>(size) == sizeof target) Fail(ENAMETOOLONG, full);
    const fs::path next(std::string(target, static_cast<std::size_t>(size)));
    path = next.is_absolute() ? next : fs::path(real) / next;
  }
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // A stream's last bytes may be in flight still; a failure to close says nothing of them.
  void Close() {
    ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Writes the bytes into a stream. A descriptor opened without blocking is waited on, for ever
// or, where the reader is not waited for, while it takes bytes.
void WriteStream(int fd, std::string_view bytes, const StreamWaits& waits, const fs::path& where) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0) Fail(EIO, where);
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) Fail(errno, where);
    pollfd ready{fd, POLLOUT, 0};
    const int timeout = waits.for_reader ? -1 : static_cast<int>(waits.for_progress.count());
    const int polled = ::poll(&ready, 1, timeout);
    if (polled == 0) Fail(ETIMEDOUT, where);
    if (polled < 0 && errno != EINTR) Fail(errno, where);
    // A reader that has gone shows in the next write, as EPIPE.
  }
}

// A FIFO or a character device, opened without blocking where the reader is not waited for:
// a FIFO nobody reads then fails at once (ENXIO).
int OpenStream(const fs::path& path, const StreamWaits& waits) {
  const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (waits.for_reader ? 0 : O_NONBLOCK);
  for (;;) {
    const int fd = ::open(path.c_str(), flags);
    if (fd >= 0) return fd;
    if (errno != EINTR) Fail(errno, path);
  }
}

// A socket bound to a name in the file system: a stream connection to it.
int ConnectSocket(const fs::path& path, const StreamWaits& waits) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.native().size() >= sizeof address.sun_path) Fail(ENAMETOOLONG, path);
  std::memcpy(address.sun_path, path.c_str(), path.native().size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) Fail(errno, path);
  Descriptor socket(fd);  // closed again on a failure
  (void)::fcntl(fd, F_SETFD, FD_CLOEXEC);
  // Not waiting for the reader: a listener whose queue is full fails at once (EAGAIN).
  if (!waits.for_reader) (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  while (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (errno == EINTR) continue;
    if (errno == EISCONN) break;  // an interrupted connect that went on by itself
    // A datagram socket takes no stream.
    if (errno == EPROTOTYPE) Fail(errno, WriteFailure::kNotAFile, path);
    Fail(errno == EAGAIN ? ECONNREFUSED : errno, path);
  }
  return socket.Release();
}

// A regular file at path, or none: replaced whole, or overwritten in place where its folder
// takes no new file.
void Replace(const fs::path& path, std::string_view bytes, const struct stat* old) {
  if (old && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    const int error = errno;
    Fail(error, error == EROFS ? WriteFailure::kReadOnlyDisk : WriteFailure::kReadOnlyFile, path);
  }
  std::optional<steps::NewFile> file;
  try {
    file.emplace(path);
  } catch (const WriteError& error) {
    if (!old || !steps::FolderRefused(error)) throw;
    steps::OverwriteInPlace(path, bytes);
    return;
  }
  if (old) file->KeepMode(old->st_mode & 0777);
  file->Write(bytes);
  file->Replace();
  steps::SyncFolder(path);
}

}  // namespace

void WriteNamedOutput(const fs::path& path, std::string_view bytes, const StreamWaits& waits) {
  const steps::SignalIgnored no_size_signal(SIGXFSZ);
  const steps::SignalIgnored no_pipe_signal(SIGPIPE);
  if (path.native() == "-") {
    WriteStream(STDOUT_FILENO, bytes, waits, path);
    return;
  }
  const Place place = Resolve(path);
  switch (place.kind) {
    case Place::Kind::kDescriptor:
      if (::fcntl(place.descriptor, F_GETFL) < 0) Fail(errno, place.path);
      WriteStream(place.descriptor, bytes, waits, place.path);
      return;
    case Place::Kind::kMissing:
      Replace(place.path, bytes, nullptr);
      return;
    case Place::Kind::kExisting:
      break;
  }
  const mode_t mode = place.info.st_mode;
  if (S_ISREG(mode)) {
    Replace(place.path, bytes, &place.info);
  } else if (S_ISFIFO(mode) || S_ISCHR(mode) || S_ISSOCK(mode)) {
    Descriptor stream(S_ISSOCK(mode) ? ConnectSocket(place.path, waits)
                                     : OpenStream(place.path, waits));
    WriteStream(stream.get(), bytes, waits, place.path);
    stream.Close();
  } else if (S_ISDIR(mode)) {
    Fail(EISDIR, place.path);
  } else {
    // A block device: a picture written over a disk would be no stream but a disaster.
    Fail(EACCES, WriteFailure::kNotAFile, place.path);
  }
}

}  // namespace fieldlab::report

#endif  // _WIN32
