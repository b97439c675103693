#include "report/report.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "field/solver.h"
#include "field_fixtures.h"
#include "platform/numbers.h"
#include "scripted_dialogs.h"

namespace fieldlab::report {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedDialogs;

constexpr const char* kDone = "СДЕЛАНО!\rИщите потенциалы в файле \"potenc.txt\" !";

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
    std::string pattern = (fs::temp_directory_path() / "fieldlab-report-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    fs::current_path(dir);
  }
  void TearDown() override {
    fs::current_path(old_cwd);
    std::error_code ignored;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir, ignored);
  }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  // The report must fail with this message, show nothing and leave no file behind.
  void ExpectFailure(const std::string& message) {
    try {
      PrintValuesToFile(state, dialogs);
      ADD_FAILURE() << "no error";
    } catch (const platform::IoError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
    EXPECT_TRUE(dialogs.calls.empty());
  }

  field::State state;
  ScriptedDialogs dialogs;
  fs::path old_cwd;
  fs::path dir;
};

TEST_F(ReportFileTest, DefaultsGiveTheKnownLinesWithCrLf) {
  PrintValuesToFile(state, dialogs);
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.calls[0].text, kDone);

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
  PrintValuesToFile(state, dialogs);
  state.Potential[5][2] = 1.5f;  // point 1
  PrintValuesToFile(state, dialogs);
  const std::string bytes = Read(dir / "potenc.txt");
  EXPECT_EQ(bytes, ReportText(state));
  EXPECT_EQ(bytes.substr(0, 12), " f(1)= 1.50 ");
  EXPECT_EQ(dialogs.calls.size(), 2u);
}

TEST_F(ReportFileTest, FolderInTheWayIsAccessDenied) {
  fs::create_directory(dir / "potenc.txt");
  ExpectFailure("File access denied");
  EXPECT_TRUE(fs::is_directory(dir / "potenc.txt"));
}

TEST_F(ReportFileTest, ReadOnlyFileIsAccessDeniedAndKept) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write a read-only file";
  { std::ofstream(dir / "potenc.txt") << "old"; }
  fs::permissions(dir / "potenc.txt", fs::perms::owner_read);
  ExpectFailure("File access denied");
  EXPECT_EQ(Read(dir / "potenc.txt"), "old");
}

TEST_F(ReportFileTest, FullDiskIsReported) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  fs::create_symlink("/dev/full", dir / "potenc.txt");
  ExpectFailure("Disk full");
  EXPECT_TRUE(fs::is_symlink(dir / "potenc.txt"));  // not a regular file: left alone
}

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

}  // namespace
}  // namespace fieldlab::report
