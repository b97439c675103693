// SPDX-License-Identifier: MIT
#include "report/report.h"

#include <cmath>
#include <vector>

#include "field/domain.h"
#include "platform/decimal.h"
#include "platform/numbers.h"
#include "report/whole_file.h"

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
  const std::string text = platform::FixedText(std::fabs(value), kExactPlaces);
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

void WriteReport(const field::State& state, const std::filesystem::path& path) {
  WriteWholeFile(path, ReportText(state));
}

std::filesystem::path WriteValuesHere(std::string_view report) {
  const std::filesystem::path name = "potenc.txt";
  WriteWholeFile(name, report);
  // The report is written; a folder that has gone since is no reason to call it failed.
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(name, error);
  return error ? name : full;
}

}  // namespace fieldlab::report
