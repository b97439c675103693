// SPDX-License-Identifier: MIT
// The files the user names: replaced whole where a regular file is, streamed where a FIFO, a
// device, a socket or a descriptor is, links followed to their end, and each failure told apart.
#include "report/named_output.h"

#include <gtest/gtest.h>

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/sysmacros.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>
#endif

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "report/temporary_name.h"

namespace fieldlab::report {
namespace {

namespace fs = std::filesystem;

const char* FailureName(WriteFailure failure) {
  switch (failure) {
    case WriteFailure::kAccessDenied:
      return "access denied";
    case WriteFailure::kReadOnlyFile:
      return "read-only file";
    case WriteFailure::kReadOnlyFolder:
      return "read-only folder";
    case WriteFailure::kReadOnlyDisk:
      return "read-only disk";
    case WriteFailure::kFolderInTheWay:
      return "folder in the way";
    case WriteFailure::kNotAFile:
      return "not a file";
    case WriteFailure::kNoFolder:
      return "no folder";
    case WriteFailure::kNameTooLong:
      return "name too long";
    case WriteFailure::kLinkLoop:
      return "link loop";
    case WriteFailure::kFileTooLarge:
      return "file too large";
    case WriteFailure::kDiskFull:
      return "disk full";
    case WriteFailure::kNotReplaced:
      return "not replaced";
    case WriteFailure::kNoReader:
      return "no reader";
    case WriteFailure::kReaderGone:
      return "reader gone";
    case WriteFailure::kStalled:
      return "stalled";
    case WriteFailure::kOther:
      break;
  }
  return "other";
}

// Each test runs in a fresh temporary current folder.
class NamedOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_cwd = fs::current_path();
    std::random_device random;
    do {
      dir = fs::temp_directory_path() / ("fieldlab-output-" + std::to_string(random()));
    } while (!fs::create_directory(dir));
    fs::current_path(dir);
  }
  void TearDown() override {
    fs::current_path(old_cwd);
    std::error_code ignored;
    for (auto entry = fs::recursive_directory_iterator(dir, ignored);
         entry != fs::recursive_directory_iterator(); entry.increment(ignored)) {
      fs::permissions(entry->path(), fs::perms::owner_all,
                      fs::perm_options::add | fs::perm_options::nofollow, ignored);
    }
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir, ignored);
  }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  // "done", or how the write failed: "no folder at missing: I/O error 2", the place relative to
  // the test's folder.
  std::string Attempt(const fs::path& path, std::string_view bytes, const StreamWaits& waits = {}) {
    try {
      WriteNamedOutput(path, bytes, waits);
    } catch (const WriteError& e) {
      std::error_code ignored;
      fs::path where = e.where().lexically_relative(fs::canonical(dir, ignored));
      if (where.empty() || *where.begin() == "..") where = e.where();
      return std::string(FailureName(e.failure())) + " at " + where.generic_string() + ": " +
             e.what();
    }
    return "done";
  }

  // What the folder holds, sorted by name, its folders' contents included: "a/b.txt=its bytes",
  // "c -> where" for a link, "d (fifo)" for other kinds.
  std::string Tree() const {
    std::vector<std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
      const fs::path& path = entry.path();
      std::string text = path.lexically_relative(dir).generic_string();
      switch (fs::symlink_status(path).type()) {
        case fs::file_type::regular:
          text += "=" + Read(path);
          break;
        case fs::file_type::symlink:
          text += " -> " + fs::read_symlink(path).generic_string();
          break;
        case fs::file_type::fifo:
          text += " (fifo)";
          break;
        case fs::file_type::socket:
          text += " (socket)";
          break;
        case fs::file_type::character:
          text += " (device)";
          break;
        case fs::file_type::directory:
          text += "/";
          break;
        default:
          text += " (?)";
      }
      entries.push_back(text);
    }
    std::sort(entries.begin(), entries.end());
    std::string out;
    for (const std::string& e : entries) out += (out.empty() ? "" : ", ") + e;
    return out;
  }

  std::string Outcome(const fs::path& path, std::string_view bytes) {
    const std::string attempt = Attempt(path, bytes);
    return attempt + " | " + Tree();
  }

  void EmptyFolder() const {
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) fs::remove_all(entry);
  }

  static void Make(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  fs::path old_cwd;
  fs::path dir;
};

TEST_F(NamedOutputTest, RegularFileIsMadeOrReplacedWhole) {
  const struct {
    const char* what;
    std::function<void()> make;
    const char* path;
    const char* bytes;
    const char* outcome;
  } cases[] = {
      {"new file", [] {}, "out.txt", "new", "done | out.txt=new"},
      {"old file", [] { Make("out.txt", std::string(5000, 'x')); }, "out.txt", "new",
       "done | out.txt=new"},
      {"in a folder", [] { fs::create_directory("a"); }, "a/out.txt", "new",
       "done | a/, a/out.txt=new"},
      {"nothing over an old file", [] { Make("out.txt", "old"); }, "out.txt", "",
       "done | out.txt="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EmptyFolder();
    c.make();
    EXPECT_EQ(Outcome(c.path, c.bytes), c.outcome);
  }
}

TEST_F(NamedOutputTest, WhatCannotBeWrittenIsToldApartAndChangesNothing) {
  Make("old.txt", "old");
  fs::create_directory("folder");
#ifdef _WIN32
  const std::string no_folder = "I/O error 3", denied = "File access denied";
#else
  // ENOENT, which is 44 under Emscripten.
  const std::string no_folder = "I/O error " + std::to_string(ENOENT);
  const std::string denied = "File access denied";
#endif
  EXPECT_EQ(Outcome("missing/out.txt", "new"),
            "no folder at missing: " + no_folder + " | folder/, old.txt=old");
  EXPECT_EQ(Outcome("folder", "new"),
            "folder in the way at folder: " + denied + " | folder/, old.txt=old");
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// Processes, users, special files and limits: on Linux and macOS.

TEST(TemporaryName, KeepsAShortBeginningOfTheNameCutBetweenCharacters) {
  auto times = [](int n, const std::string& text) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
  };
  const struct {
    std::string name;
    std::string kept;
  } cases[] = {
      {"potenc.txt", "potenc.txt"},
      {times(255, "a"), times(40, "a")},
      // Two bytes a letter: the cut at 40 bytes falls inside the twentieth after the "a".
      {"a" + times(50, "я"), "a" + times(19, "я")},
      {times(50, "я"), times(20, "я")},
  };
  for (const auto& c : cases) {
    const fs::path made = TemporaryName(fs::path("folder") / c.name);
    const std::string file = made.filename().string();
    SCOPED_TRACE(file);
    EXPECT_EQ(made.parent_path(), fs::path("folder"));
    ASSERT_EQ(file.size(), 1 + c.kept.size() + 7);
    EXPECT_EQ(file.substr(0, 1 + c.kept.size() + 1), "." + c.kept + ".");
    EXPECT_EQ(file.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789", c.kept.size() + 2),
              std::string::npos);
  }
}

// Runs body in a child process and returns what it returned, or how the child ended: a signal
// (a file-size limit, a reader that went away) must not end the test run.
std::string InChild(const std::function<std::string()>& body) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe_ends[0]);
    ::alarm(20);
    const std::string out = body();
    const bool written =
        ::write(pipe_ends[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
    ::_exit(written ? 0 : 1);
  }
  ::close(pipe_ends[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
  ::close(pipe_ends[0]);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return "no child";
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return out;
}

// In a child of root: an ordinary user owning these paths, for whom permissions count.
bool AsNobody(const std::vector<fs::path>& owned) {
  if (::geteuid() != 0) return true;
  const uid_t nobody = 65534;
  for (const fs::path& path : owned) {
    if (::lchown(path.c_str(), nobody, nobody) != 0) return false;
  }
  return ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
}

ino_t Inode(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Everything a FIFO or a socket gets, read in a thread that is there before the writer.
class Reader {
 public:
  // A FIFO, opened for reading at once; stops after `keep` bytes, or never reads at all.
  static constexpr std::size_t kAll = ~std::size_t{0};
  explicit Reader(const fs::path& fifo, std::size_t keep = kAll, bool reads = true)
      : fd_(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK)), keep_(keep) {
    if (reads) thread_ = std::thread([this] { Drain(fd_); });
  }
  // A listening socket: takes one connection.
  explicit Reader(int listening) : fd_(listening), keep_(kAll) {
    thread_ = std::thread([this] {
      pollfd ready{fd_, POLLIN, 0};
      if (::poll(&ready, 1, 20000) != 1) return;
      const int connection = ::accept(fd_, nullptr, nullptr);
      if (connection >= 0) Drain(connection);
    });
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  ~Reader() { Finish(); }

  std::string Finish() {
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return got_;
  }

 private:
  void Drain(int fd) {
    (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    char buffer[65536];
    // A FIFO shows no hang-up before its first writer has come.
    for (pollfd ready{fd, POLLIN, 0}; ::poll(&ready, 1, 20000) > 0;) {
      const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, keep_ - got_.size()));
      if (n > 0) got_.append(buffer, static_cast<std::size_t>(n));
      if (n == 0 || got_.size() >= keep_ || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
    }
    if (fd != fd_) ::close(fd);
    if (got_.size() >= keep_ && fd == fd_) {
      ::close(fd_);  // the reader goes away early
      fd_ = -1;
    }
  }

  int fd_;
  std::size_t keep_;
  std::string got_;
  std::thread thread_;
};

int ListeningSocket(const char* name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, name);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
  return ::listen(fd, 1) == 0 ? fd : -1;
}

TEST_F(NamedOutputTest, LinksAreFollowedAndStay) {
  const struct {
    const char* what;
    std::function<void()> make;
    const char* path;
    const char* outcome;
  } cases[] = {
      {"to a file in another folder",
       [] {
         fs::create_directories("a");
         fs::create_directories("b");
         Make("b/target.txt", "old");
         fs::create_symlink("../b/target.txt", "a/link");
       },
       "a/link", "done | a/, a/link -> ../b/target.txt, b/, b/target.txt=new"},
      {"to a file not there yet",
       [] {
         fs::create_directories("b");
         fs::create_symlink("b/new.txt", "link");
       },
       "link", "done | b/, b/new.txt=new, link -> b/new.txt"},
      {"through a linked folder and a second link",
       [] {
         fs::create_directories("real");
         Make("real/target.txt", "old");
         fs::create_symlink("real", "folder");
         fs::create_symlink("folder/second", "first");
         fs::create_symlink("target.txt", "real/second");
       },
       "first",
       "done | first -> folder/second, folder -> real, real/, real/second -> target.txt, "
       "real/target.txt=new"},
      // As the system resolves it: ".." of a linked folder is the parent of its target.
      {"past a linked folder's ..",
       [] {
         fs::create_directories("real/sub");
         fs::create_symlink("real/sub", "linked");
       },
       "linked/../out.txt", "done | linked -> real/sub, real/, real/out.txt=new, real/sub/"},
      {"to /dev/null", [] { fs::create_symlink("/dev/null", "null"); }, "null",
       "done | null -> /dev/null"},
      {"round in a circle",
       [] {
         fs::create_symlink("b", "a");
         fs::create_symlink("a", "b");
       },
       "a", "link loop at a: I/O error 40 | a -> b, b -> a"},
      {"to a missing folder", [] { fs::create_symlink("nowhere/file.txt", "link"); }, "link",
       "no folder at nowhere: I/O error 2 | link -> nowhere/file.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EmptyFolder();
    c.make();
    EXPECT_EQ(Outcome(c.path, "new"), c.outcome);
  }
}

// The new file is made beside the link's target, not beside the link: the link's folder may take
// no new file, and the target is still replaced whole, by another file.
TEST_F(NamedOutputTest, NewFileGoesBesideTheLinksTarget) {
  fs::create_directories("a");
  fs::create_directories("b");
  Make("b/target.txt", "old");
  fs::create_symlink("../b/target.txt", "a/link");
  const ino_t before = Inode("b/target.txt");
  EXPECT_EQ(InChild([&] {
              if (!AsNobody({dir / "a", dir / "a/link", dir / "b", dir / "b/target.txt"})) {
                return std::string("no user");
              }
              ::chmod("a", 0555);
              const std::string outcome = Outcome("a/link", "new");
              return outcome + (Inode("b/target.txt") != before ? " (another file)" : " (same)");
            }),
            "done | a/, a/link -> ../b/target.txt, b/, b/target.txt=new (another file)");
}

TEST_F(NamedOutputTest, StreamsTakeTheBytesAndStay) {
  const std::string bytes(200000, 'p');  // more than a pipe holds at once
  {
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    Reader reader("pipe");
    EXPECT_EQ(Attempt("pipe", bytes), "done");
    EXPECT_EQ(reader.Finish(), bytes);
  }
  {
    // The window's way: a FIFO with a reader is written without waiting.
    Reader reader("pipe");
    EXPECT_EQ(Attempt("pipe", bytes, StreamWaits{false, std::chrono::milliseconds(5000)}), "done");
    EXPECT_EQ(reader.Finish(), bytes);
  }
  {
    const int listening = ListeningSocket("socket");
    ASSERT_GE(listening, 0);
    Reader reader(listening);
    EXPECT_EQ(Attempt("socket", bytes), "done");
    EXPECT_EQ(reader.Finish(), bytes);
  }
  EXPECT_EQ(Tree(), "pipe (fifo), socket (socket)");
}

TEST_F(NamedOutputTest, StreamThatNobodyTakesFailsWithoutHanging) {
  const StreamWaits window{false, std::chrono::milliseconds(200)};
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  EXPECT_EQ(Attempt("pipe", "new", window), "no reader at pipe: I/O error 6");
  // A socket file whose program has gone.
  ::close(ListeningSocket("socket"));
  EXPECT_EQ(Attempt("socket", "new", window), "no reader at socket: I/O error 111");
  const std::string bytes(1 << 20, 'p');
  {
    Reader reader("pipe", Reader::kAll, false);  // opened, never read
    EXPECT_EQ(Attempt("pipe", bytes, window), "stalled at pipe: I/O error 110");
  }
  // A reader that goes away after a few bytes: no SIGPIPE ends the program.
  EXPECT_EQ(InChild([&] {
              Reader reader("pipe", 1000);
              return Attempt("pipe", bytes);
            }),
            "reader gone at pipe: I/O error 32");
  EXPECT_EQ(Tree(), "pipe (fifo), socket (socket)");
}

TEST_F(NamedOutputTest, StandardOutputAndItsNamesAreWrittenWhereTheyStand) {
  enum class Output { kPipe, kSocket, kAppendedFile };
  const struct {
    const char* path;
    Output output;
    const char* outcome;  // and what the output got
  } cases[] = {
      {"-", Output::kPipe, "done | new"},
      {"/dev/stdout", Output::kPipe, "done | new"},
      {"/dev/fd/1", Output::kPipe, "done | new"},
      {"/proc/self/fd/1", Output::kPipe, "done | new"},
      // Opened anew, a socket there would refuse (ENXIO).
      {"/dev/stdout", Output::kSocket, "done | new"},
      // A shell's >>: the bytes go after the old ones, into the same file.
      {"/dev/stdout", Output::kAppendedFile, "done | old;new"},
      {"-", Output::kAppendedFile, "done | old;new"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(int(c.output)));
    EmptyFolder();
    Make("log.txt", "old;");
    EXPECT_EQ(InChild([&] {
                int ends[2] = {-1, -1};
                if (c.output == Output::kAppendedFile) {
                  ::dup2(::open("log.txt", O_WRONLY | O_APPEND), 1);
                } else if (c.output == Output::kPipe
                               ? ::pipe(ends) != 0
                               : ::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
                  return std::string("no stream");
                } else {
                  ::dup2(ends[1], 1);
                  ::close(ends[1]);
                }
                const std::string attempt = Attempt(c.path, "new");
                ::close(1);
                if (c.output == Output::kAppendedFile) return attempt + " | " + Read("log.txt");
                char got[16] = {};
                const ssize_t n = ::read(ends[0], got, sizeof got);
                return attempt + " | " + std::string(got, n > 0 ? static_cast<std::size_t>(n) : 0);
              }),
              c.outcome);
    // Nothing made or replaced here: /dev/stdout led to log.txt only where it was appended to.
    EXPECT_EQ(Tree(), c.output == Output::kAppendedFile ? "log.txt=old;new" : "log.txt=old;");
  }
}

TEST_F(NamedOutputTest, ReadOnlyFolderHasAWritableFileOverwrittenInPlace) {
  const struct {
    const char* what;
    int mode;  // of the old file; -1: none
    std::string old;
    const char* outcome;
  } cases[] = {
      {"writable file", 0644, "old", "done | a/, a/out.txt=new (same file)"},
      {"longer old file", 0644, std::string(10000, 'o'), "done | a/, a/out.txt=new (same file)"},
      {"read-only file", 0444, "old",
       "read-only file at a/out.txt: File access denied | a/, a/out.txt=old (same file)"},
      {"no file", -1, "", "read-only folder at a: File access denied | a/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EmptyFolder();
    fs::create_directories("a");
    std::vector<fs::path> owned = {dir / "a"};
    if (c.mode >= 0) {
      Make("a/out.txt", c.old);
      ::chmod("a/out.txt", static_cast<mode_t>(c.mode));
      owned.push_back(dir / "a/out.txt");
    }
    const ino_t before = Inode("a/out.txt");
    EXPECT_EQ(InChild([&] {
                if (!AsNobody(owned)) return std::string("no user");
                ::chmod("a", 0555);
                std::string outcome = Outcome("a/out.txt", "new");
                if (c.mode >= 0) {
                  outcome += Inode("a/out.txt") == before ? " (same file)" : " (another file)";
                }
                return outcome;
              }),
              c.outcome);
  }
}

TEST_F(NamedOutputTest, NamesUpToTheSystemsLimitAreWritten) {
  const std::string longest(255, 'n');
  EXPECT_EQ(Outcome(longest, "new"), "done | " + longest + "=new");
  Make(longest, "old");
  EXPECT_EQ(Outcome(longest, "newer"), "done | " + longest + "=newer");
  EXPECT_EQ(Outcome(longest + "n", "new"),
            "name too long at " + longest + "n: I/O error 36 | " + longest + "=newer");
}

// A limit of the file size (ulimit -f): the new file fails half-way and goes; an old file stays,
// also where it would be overwritten in place, since the room is claimed first.
TEST_F(NamedOutputTest, FileSizeLimitKeepsTheOldFile) {
  const std::string bytes(5000, 'n');
  const struct {
    const char* what;
    bool old;
    bool read_only_folder;
    const char* outcome;
  } cases[] = {
      {"new file", false, false, "file too large at a/out.txt: I/O error 27 | a/"},
      {"old file", true, false, "file too large at a/out.txt: I/O error 27 | a/, a/out.txt=old"},
      {"in place", true, true, "file too large at a/out.txt: I/O error 27 | a/, a/out.txt=old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EmptyFolder();
    fs::create_directories("a");
    std::vector<fs::path> owned = {dir / "a"};
    if (c.old) {
      Make("a/out.txt", "old");
      owned.push_back(dir / "a/out.txt");
    }
    EXPECT_EQ(InChild([&] {
                if (c.read_only_folder) {
                  if (!AsNobody(owned)) return std::string("no user");
                  ::chmod("a", 0555);
                }
                rlimit small{};
                ::getrlimit(RLIMIT_FSIZE, &small);
                small.rlim_cur = 1000;
                ::setrlimit(RLIMIT_FSIZE, &small);
                return Outcome("a/out.txt", bytes);
              }),
              c.outcome);
  }
}

#ifdef __linux__
TEST_F(NamedOutputTest, DeviceIsStreamedNeverReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a device needs root";
  ASSERT_EQ(::mknod("null", S_IFCHR | 0666, makedev(1, 3)), 0);
  EXPECT_EQ(Outcome("null", "new"), "done | null (device)");
}
#endif  // __linux__
#endif  // !_WIN32 && !__EMSCRIPTEN__

}  // namespace
}  // namespace fieldlab::report
