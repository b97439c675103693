// SPDX-License-Identifier: MIT
#include "report/report.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif
#ifdef __linux__
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/sysmacros.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "field/solver.h"
#include "field_fixtures.h"
#include "platform/numbers.h"

namespace fieldlab::report {
namespace {

namespace fs = std::filesystem;

TEST(FormatValue, TwoDecimalsHalvesAwayFromZeroOnTheExactSingle) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {6, " 6.00"},
      {17.25f, "17.25"},
      {0.7442843914031982421875f, " 0.74"},
      {0, " 0.00"},
      {-0.0f, " 0.00"},  // zero, not a negative value
      {0.125f, " 0.13"},
      {-0.125f, "-0.13"},
      {0.625f, " 0.63"},  // an exact half that half-to-even would take down
      {2.675f, " 2.67"},  // the Single lies just below the half
      {0.005f, " 0.00"},
      {9.995f, " 9.99"},
      {99.995f, "100.00"},  // just above the half: widens the entry
      {-0.001f, "-0.00"},
      {-3.5f, "-3.50"},
      {-9.995f, "-9.99"},
      {-12.3f, "-12.30"},
      {123.456f, "123.46"},
      {1e36f, "999999961690316245365415600208216064.00"},  // the Single lies below 1e36
      {std::nextafter(1e36f, 2e36f), "1.00E+36"},
      {9.995e36f, "9.99E+36"},
      {-1e37f, "-1.00E+37"},  // 9.9999999e36 carries into the exponent
      {std::numeric_limits<float>::max(), "3.40E+38"},
      {std::numeric_limits<float>::denorm_min(), " 0.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatValue(c.value), c.text) << c.value;
  }
}

// Each test runs in a fresh temporary current folder.
class ReportFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state = testing::SolvedField();
    old_cwd = fs::current_path();
    std::random_device random;
    do {
      dir = fs::temp_directory_path() / ("fieldlab-report-" + std::to_string(random()));
    } while (!fs::create_directory(dir));
    fs::current_path(dir);
  }
  void TearDown() override {
    fs::current_path(old_cwd);
    std::error_code ignored;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
    // Windows removes no read-only file.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ignored)) {
      fs::permissions(entry, fs::perms::owner_write,
                      fs::perm_options::add | fs::perm_options::nofollow, ignored);
    }
    fs::remove_all(dir, ignored);
  }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  // The report of the last solve, written as "печать значений в файл" writes it.
  fs::path Print() { return WriteValuesHere(ReportText(state)); }

  // The report must fail with this message and leave no file behind.
  void ExpectFailure(const std::string& message) {
    try {
      Print();
      ADD_FAILURE() << "no error";
    } catch (const platform::IoError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }

  // What the report did: "done", or the error's message.
  std::string Attempt() {
    try {
      Print();
    } catch (const platform::IoError& e) {
      return e.what();
    }
    return "done";
  }

  // What the folder holds, sorted by name: "a.txt=its bytes", "potenc.txt=<report>" for a
  // whole report, "b -> where" for a link, "c (fifo)" for other kinds.
  std::string Folder() const {
    std::vector<std::string> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      const fs::path& path = entry.path();
      std::string text = path.filename().string();
      switch (fs::symlink_status(path).type()) {
        case fs::file_type::regular: {
          const std::string bytes = Read(path);
          text += "=" + (bytes == ReportText(state) ? std::string("<report>") : bytes);
          break;
        }
        case fs::file_type::symlink:
          text += " -> " + fs::read_symlink(path).string();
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
          text += " (folder)";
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

  std::string Outcome() {
    const std::string attempt = Attempt();
    return attempt + " | " + Folder();
  }

  void EmptyFolder() const {
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) fs::remove_all(entry);
  }

  field::State state;
  fs::path old_cwd;
  fs::path dir;
};

TEST_F(ReportFileTest, DefaultsGiveTheKnownLinesWithCrLf) {
  Print();

  const std::string bytes = Read(dir / "potenc.txt");
  EXPECT_EQ(bytes, ReportText(state));
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  EXPECT_EQ(start, bytes.size());
  ASSERT_EQ(lines.size(), 28u);
  EXPECT_EQ(lines[0], " f(1)= 6.00     f(29)= 5.30     f(57)=14.68    ");
  EXPECT_EQ(lines[1], " f(2)=12.00     f(30)= 7.68     f(58)=16.42    ");
  EXPECT_EQ(lines[27], " f(28)= 3.27     f(56)=12.63     f(84)=12.00    ");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].size(), i < 9 ? 47u : 48u) << "line " << i + 1;
    EXPECT_EQ(lines[i].find_first_of("\r\n"), std::string::npos);
  }
}

TEST_F(ReportFileTest, FixedNodeIsReportedAtItsPointNumber) {
  state.FixedPotential[9][14] = -3.5f;  // point 74
  const field::Controls controls = field::DefaultControls();
  field::SolveField(state, controls);
  const std::string text = ReportText(state);
  // Point 74 is the third entry of line 18, the last one before its line break.
  std::size_t line18 = 0;
  for (int i = 0; i < 17; ++i) line18 = text.find("\r\n", line18) + 2;
  const std::size_t end = text.find("\r\n", line18);
  EXPECT_EQ(text.substr(end - 16, 16), " f(74)=-3.50    ");
}

TEST_F(ReportFileTest, SecondRunReplacesTheFirst) {
  { std::ofstream(dir / "potenc.txt") << std::string(5000, 'x'); }
  Print();
  state.Potential[5][2] = 1.5f;  // point 1
  Print();
  const std::string bytes = Read(dir / "potenc.txt");
  EXPECT_EQ(bytes, ReportText(state));
  EXPECT_EQ(bytes.substr(0, 12), " f(1)= 1.50 ");
}

TEST_F(ReportFileTest, FolderInTheWayIsAccessDenied) {
  fs::create_directory(dir / "potenc.txt");
  ExpectFailure("File access denied");
  EXPECT_TRUE(fs::is_directory(dir / "potenc.txt"));
}

TEST_F(ReportFileTest, ReadOnlyFileIsAccessDeniedAndKept) {
#ifndef _WIN32
  if (::geteuid() == 0) GTEST_SKIP() << "root may write a read-only file";
#endif
  { std::ofstream(dir / "potenc.txt") << "old"; }
  fs::permissions(dir / "potenc.txt", fs::perms::owner_read);
  ExpectFailure("File access denied");
  EXPECT_EQ(Read(dir / "potenc.txt"), "old");
}

TEST_F(ReportFileTest, ReturnsTheFullPathAndLeavesNothingElse) {
  { std::ofstream(dir / "potenc.txt") << "old"; }
  EXPECT_EQ(Print(), fs::current_path() / "potenc.txt");
  EXPECT_EQ(Folder(), "potenc.txt=<report>");
}

#ifdef _WIN32
// The C library opens without letting others delete or rename, as an editor holding the report
// may: the rename fails.
TEST_F(ReportFileTest, OldReportHeldOpenIsKept) {
  { std::ofstream(dir / "potenc.txt") << "old"; }
  std::ifstream held(dir / "potenc.txt");
  EXPECT_EQ(Outcome(), "File access denied | potenc.txt=old");
}
#elif !defined(__EMSCRIPTEN__)
// Processes, users, special files and file-size limits, which WebAssembly under node has not.
TEST_F(ReportFileTest, WriteFailingMidwayLeavesNoHalfReport) {
  // A file size limit fails a write after the first lines with EFBIG, which has no text.
  struct sigaction ignore {
  }, old_action{};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &old_action), 0);
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  small.rlim_cur = 300;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  ExpectFailure("I/O error " + std::to_string(EFBIG));
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::sigaction(SIGXFSZ, &old_action, nullptr);
  EXPECT_FALSE(fs::exists(dir / "potenc.txt"));
}

// Runs body in a child process and returns what it returned, or how the child ended: a signal
// (a file-size limit, or the time limit when the report blocks) must not end the test run.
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

// In a child of root: an ordinary user, for whom the permissions of the folder count.
bool BecomeNobody() {
  const uid_t nobody = 65534;
  return ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
}

TEST_F(ReportFileTest, SpecialFileIsRefusedWithoutBlocking) {
  const struct {
    const char* kind;
    std::function<bool()> make;
    const char* outcome;
  } cases[] = {
      {"fifo", [] { return ::mkfifo("potenc.txt", 0666) == 0; },
       "File access denied | potenc.txt (fifo)"},
      {"socket",
       [] {
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::strcpy(address.sun_path, "potenc.txt");
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         return ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
       },
       "File access denied | potenc.txt (socket)"},
      // The old writer sent the report into the device and said it was done.
      {"null device", [] { return ::mknod("potenc.txt", S_IFCHR | 0666, makedev(1, 3)) == 0; },
       "File access denied | potenc.txt (device)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    EmptyFolder();
    const std::string outcome = InChild([&] { return c.make() ? Outcome() : "skip"; });
    if (outcome != "skip") {  // a device needs root
      EXPECT_EQ(outcome, c.outcome);
    }
  }
}

TEST_F(ReportFileTest, LinkIsReplacedNeverWrittenThrough) {
  const struct {
    const char* target;
    std::function<void()> make;
    const char* folder;
  } cases[] = {
      {"old.txt", [] { std::ofstream("old.txt") << "old"; }, "old.txt=old, potenc.txt=<report>"},
      {"missing.txt", [] {}, "potenc.txt=<report>"},
      {"/dev/full", [] {}, "potenc.txt=<report>"},
      {"pipe", [] { ::mkfifo("pipe", 0666); }, "pipe (fifo), potenc.txt=<report>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    EmptyFolder();
    EXPECT_EQ(InChild([&] {
                c.make();
                fs::create_symlink(c.target, "potenc.txt");
                return Outcome();
              }),
              std::string("done | ") + c.folder);
  }
}

TEST_F(ReportFileTest, ReplacedFileKeepsItsModeNewFileFollowsTheUmask) {
  const struct {
    mode_t umask;
    int old_mode;  // -1: no old file
    mode_t mode;
  } cases[] = {
      {022, -1, 0644},
      {077, -1, 0600},
      {022, 0600, 0600},
      {077, 0664, 0664},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.old_mode);
    EmptyFolder();
    EXPECT_EQ(InChild([&] {
                ::umask(c.umask);
                if (c.old_mode >= 0) {
                  std::ofstream("potenc.txt") << "old";
                  ::chmod("potenc.txt", static_cast<mode_t>(c.old_mode));
                }
                struct stat info {};
                const std::string outcome = Outcome();
                ::stat("potenc.txt", &info);
                return outcome + " " + std::to_string(info.st_mode & 0777);
              }),
              "done | potenc.txt=<report> " + std::to_string(c.mode));
  }
}

TEST_F(ReportFileTest, FileSizeLimitIsAnIoErrorAndKeepsTheOldReport) {
  EXPECT_EQ(InChild([&] {
              std::ofstream("potenc.txt") << "old";
              rlimit small{};
              ::getrlimit(RLIMIT_FSIZE, &small);
              small.rlim_cur = 300;  // the report is over a thousand bytes
              ::setrlimit(RLIMIT_FSIZE, &small);
              return Outcome();
            }),
            "I/O error " + std::to_string(EFBIG) + " | potenc.txt=old");
}

// A folder a teacher prepared, which takes no new file: a writable report in it is overwritten in
// place (the same file, its inode kept); a read-only one, or none, is not written.
TEST_F(ReportFileTest, ReadOnlyFolderHasOnlyAWritableReportOverwritten) {
  const struct {
    const char* what;
    int old_mode;  // -1: no old report
    const char* outcome;
  } cases[] = {
      {"writable report", 0644, "done | potenc.txt=<report> same file"},
      {"read-only report", 0444, "File access denied | potenc.txt=old same file"},
      {"no report", -1, "File access denied | "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EmptyFolder();
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
    EXPECT_EQ(InChild([&] {
                struct stat before {};
                if (c.old_mode >= 0) {
                  std::ofstream("potenc.txt") << "old";
                  ::chmod("potenc.txt", static_cast<mode_t>(c.old_mode));
                  ::stat("potenc.txt", &before);
                }
                if (::geteuid() == 0) {
                  if (::chown(dir.c_str(), 65534, 65534) != 0 ||
                      (c.old_mode >= 0 && ::chown("potenc.txt", 65534, 65534) != 0) ||
                      !BecomeNobody()) {
                    return std::string("skip");
                  }
                }
                ::chmod(dir.c_str(), 0555);
                std::string outcome = Outcome();
                struct stat after {};
                if (c.old_mode >= 0 && ::stat("potenc.txt", &after) == 0) {
                  outcome += after.st_ino == before.st_ino ? " same file" : " another file";
                }
                return outcome;
              }),
              c.outcome);
  }
}

// A shared folder with the sticky bit, as /tmp: another user's report may be writable by all,
// yet the rename over it fails.
TEST_F(ReportFileTest, FailingRenameKeepsTheOldReport) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second user";
  EXPECT_EQ(InChild([&] {
              ::chmod(dir.c_str(), 01777);
              std::ofstream("potenc.txt") << "old";
              ::chmod("potenc.txt", 0666);
              return BecomeNobody() ? Outcome() : "skip";
            }),
            "File access denied | potenc.txt=old");
}
#endif  // _WIN32, __EMSCRIPTEN__

#ifdef __linux__
// A full disk: a small file system of its own in a private mount table, so that it goes with the
// child whatever happens.
TEST_F(ReportFileTest, FullDiskIsReported) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
  const auto mount_small_disk = [this] {
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=4k") == 0;
  };
  // Root in a chroot or a default container has no right to mount.
  if (InChild([&] { return std::string(mount_small_disk() ? "mounted" : "no"); }) != "mounted") {
    GTEST_SKIP() << "no right to mount a file system here";
  }
  const struct {
    const char* old;
    std::size_t filler;  // bytes in another file, to fill the disk of one page
  } cases[] = {
      {"old", 0},  // the old report takes the one page there is
      {"", 4096},  // an empty old file, which an overwrite in place would lose
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filler);
    EXPECT_EQ(InChild([&] {
                if (!mount_small_disk()) return std::string("no mount");
                fs::current_path(dir);
                fs::create_directory("filler");
                std::ofstream("filler/bytes") << std::string(c.filler, 'x');
                std::ofstream("potenc.txt") << c.old;
                return Outcome();
              }),
              std::string("Disk full | filler (folder), potenc.txt=") + c.old);
  }
}
#endif  // __linux__

}  // namespace
}  // namespace fieldlab::report
