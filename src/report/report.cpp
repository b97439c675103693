#include "report/report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <vector>

#include "field/domain.h"
#include "platform/errors.h"
#include "platform/numbers.h"

namespace fieldlab::report {

namespace {

// Every float is a dyadic fraction with at most 149 binary, hence 149 decimal, places: this
// many fractional digits give its value exactly.
constexpr int kExactPlaces = 149;

struct Decimal {
  bool negative = false;
  std::string whole;     // no leading zeros except a single "0"
  std::string fraction;  // exactly kExactPlaces digits
};

Decimal Exact(float value) {
  char buffer[64 + kExactPlaces];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::fixed, kExactPlaces);
  (void)ec;  // the buffer holds the largest float with all its places
  const std::string text(buffer, end);
  const std::size_t point = text.find('.');
  return {std::signbit(value) && value != 0, text.substr(0, point), text.substr(point + 1)};
}

// Adds one to the last digit of a digit string; a carry out of the first digit prepends "1".
void Increment(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

std::string FixedTwo(const Decimal& d) {
  std::string digits = d.whole + d.fraction.substr(0, 2);
  if (d.fraction[2] >= '5') Increment(digits);  // the rest is exact: >= 5 is a half or more
  std::string out = d.negative ? "-" : "";
  out += digits.substr(0, digits.size() - 2) + "." + digits.substr(digits.size() - 2);
  return out;
}

std::string Scientific(const Decimal& d) {
  // whole has at least 37 digits here, so its first digit is the leading significant one.
  std::string mantissa = d.whole.substr(0, 3);
  int exponent = static_cast<int>(d.whole.size()) - 1;
  if (d.whole[3] >= '5') Increment(mantissa);
  if (mantissa.size() > 3) {
    mantissa.pop_back();
    ++exponent;
  }
  return std::string(d.negative ? "-" : "") + mantissa[0] + "." + mantissa.substr(1) + "E+" +
         std::to_string(exponent);
}

std::string Entry(int n, float value) {
  return " f(" + std::to_string(n) + ")=" + FormatValue(value) + "    ";
}

std::vector<float> ValuesInPointOrder(const field::State& state) {
  std::vector<float> values;
  for (int c = 2; c <= 19; ++c) {
    for (int r = 2; r <= 9; ++r) {
      if (field::IsInterior(r, c)) values.push_back(state.Potential[r][c]);
    }
  }
  return values;
}

// The report piece by piece, as it is written: each entry, and each line end after three.
template <typename Write>
void ForEachPiece(const field::State& state, Write write) {
  const std::vector<float> values = ValuesInPointOrder(state);
  for (int i = 1; i <= 28; ++i) {
    for (int n : {i, i + 28, i + 56}) write(Entry(n, values[n - 1]));
    write("\r\n");
  }
}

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

// An open report file. A failure after a successful open closes it and removes what was written,
// so a half report never passes for a whole one; other kinds of file (a device, say) are left.
class ReportFile {
 public:
  explicit ReportFile(const std::string& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) Fail(errno);
    struct stat info {};
    regular_ = ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
  }
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;
  ~ReportFile() {
    if (fd_ >= 0) Discard();
  }

  void Write(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) FailAndDiscard(n < 0 ? errno : EIO);
      done += static_cast<std::size_t>(n);
    }
  }

  void Close() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
      const int error = errno;
      if (regular_) ::unlink(path_.c_str());
      Fail(error);
    }
  }

 private:
  void Discard() {
    ::close(fd_);
    fd_ = -1;
    if (regular_) ::unlink(path_.c_str());
  }
  [[noreturn]] void FailAndDiscard(int error) {
    Discard();
    Fail(error);
  }

  std::string path_;
  int fd_ = -1;
  bool regular_ = false;
};

}  // namespace

std::string FormatValue(float value) {
  const Decimal d = Exact(value);
  const std::string text = d.whole.size() >= 37 ? Scientific(d) : FixedTwo(d);
  return text.size() < 5 ? std::string(5 - text.size(), ' ') + text : text;
}

std::string ReportText(const field::State& state) {
  std::string text;
  ForEachPiece(state, [&](const std::string& piece) { text += piece; });
  return text;
}

void WriteReport(const field::State& state, const std::string& path) {
  ReportFile file(path);
  ForEachPiece(state, [&](const std::string& piece) { file.Write(piece); });
  file.Close();
}

void PrintValuesToFile(const field::State& state, platform::Dialogs& dialogs) {
  WriteReport(state, "potenc.txt");
  dialogs.ShowMessage("СДЕЛАНО!\rИщите потенциалы в файле \"potenc.txt\" !");
}

}  // namespace fieldlab::report
