// SPDX-License-Identifier: MIT
#include "lab/table.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/decimal.h"
#include "platform/numbers.h"
#include "report/report.h"

namespace fieldlab::lab {

namespace {

// Sets the measured potentials beside the computed ones and turns the result into text for display
// and for CSV. MakeTable does all the arithmetic once and leaves optional fields empty where
// nothing was measured; the text functions only format what it stored. Numbers are formatted with
// a point first, and WithSeparator puts in the wanted decimal mark last, because the sign and
// rounding checks look for the point.
std::string WithSeparator(std::string text, char decimal) {
  for (char& ch : text) {
    if (ch == '.') ch = decimal;
  }
  return text;
}

std::string Signed(double value, int places, char decimal) {
  std::string text = platform::FixedText(value, places);
  // A deviation that rounds to zero has no sign to show.
  if (text.find_first_not_of("-0.") == std::string::npos) {
    text = platform::FixedText(0.0, places);
  } else if (text.front() != '-') {
    text.insert(text.begin(), '+');
  }
  return WithSeparator(text, decimal);
}

// The magnitude in tenths, rounded as PercentText shows it.
long Tenths(double percent) {
  // Dropping the point makes the shown text a count of tenths: "2.0" becomes 20. This needs
  // exactly one decimal place in the text.
  std::string digits = platform::FixedText(std::fabs(percent), 1);
  digits.erase(digits.find('.'), 1);
  long tenths = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), tenths);
  // A number too large for long counts as the largest, so it is graded Far.
  return error == std::errc() ? tenths : std::numeric_limits<long>::max();
}

std::string Computed(float value, char decimal) {
  // The report pads its values on the left; only the padding is dropped, so the digits match the
  // report.
  const std::string text = report::FormatValue(value);
  return WithSeparator(text.substr(text.find_first_not_of(' ')), decimal);
}

}  // namespace

Table MakeTable(const field::State& state, const Cells& cells) {
  Table table;
  table.fa = state.Fa;
  double sum = 0;
  for (int n = 1; n <= field::kMeasuringPoints; ++n) {
    const field::NodeAt node = field::MeasuringPoint(n);
    Row& row = table.rows[n - 1];
    row.point = n;
    row.computed = state.Potential[node.row][node.col];
    row.measured = cells[n - 1].value;
    if (!row.measured) continue;
    // Both are widened before subtracting, so the difference is not rounded to float.
    const double deviation = double{*row.measured} - double{row.computed};
    row.deviation = deviation;
    const double magnitude = std::fabs(deviation);
    if (state.Fa != 0) {
      // Divided by the magnitude of fa, so the percentage keeps the sign of the deviation even
      // when fa is negative.
      row.percent = deviation / std::fabs(state.Fa) * 100;
      // Graded as shown: 6,36 against 6 at fa 18 is 2,0 % on the sheet, though the Single
      // nearest 6,36 lies a little above it.
      const long tenths = Tenths(*row.percent);
      row.grade = tenths <= kCloseLimit * 10  ? Grade::Close
                  : tenths <= kFairLimit * 10 ? Grade::Fair
                                              : Grade::Far;
    } else {
      // Without fa there is no percentage to grade by, so only an exact match is Close.
      row.grade = deviation == 0 ? Grade::Close : Grade::Far;
    }
    ++table.measured;
    sum += magnitude;
    // The test for 0 takes the first measured point even if its deviation is 0; the strict
    // comparison then keeps the earliest of equals.
    if (table.largest_point == 0 || magnitude > table.largest_deviation) {
      table.largest_point = n;
      table.largest_deviation = magnitude;
    }
  }
  if (table.measured > 0) table.mean_deviation = sum / table.measured;
  return table;
}

std::string ComputedText(float value) {
  return Computed(value, platform::DecimalSeparator());
}

std::string MeasuredText(float value) {
  return WithSeparator(platform::ShortestText(value), platform::DecimalSeparator());
}

std::string DeviationText(double volts) {
  return Signed(volts, 2, platform::DecimalSeparator());
}

std::string PercentText(double percent) {
  return Signed(percent, 1, platform::DecimalSeparator());
}

std::string SummaryText(const Table& table) {
  if (table.measured == 0) return "измерений нет: впишите измеренные потенциалы в таблицу";
  const char decimal = platform::DecimalSeparator();
  auto volts = [&](double value, std::optional<double> percent) {
    std::string text = WithSeparator(platform::FixedText(value, 2), decimal) + " В";
    if (percent) text += " (" + WithSeparator(platform::FixedText(*percent, 1), decimal) + " % fa)";
    return text;
  };
  // Gives nothing when fa is 0, and volts then leaves out the bracketed percentage.
  auto share = [&](double value) -> std::optional<double> {
    if (table.fa == 0) return std::nullopt;
    return value / std::fabs(table.fa) * 100;
  };
  const double largest = table.largest_deviation;
  // The mean can be dereferenced here because MakeTable sets it whenever a point was measured.
  return "измерено точек: " + std::to_string(table.measured) + " из 84; наибольшее отклонение " +
         volts(largest, share(largest)) + " в точке " + std::to_string(table.largest_point) +
         "; среднее по модулю " + volts(*table.mean_deviation, share(*table.mean_deviation));
}

std::string TableCsv(const Table& table, char decimal) {
  std::string csv = "\xEF\xBB\xBF";
  csv += "Точка;Расчёт, В;Измерено, В;Отклонение, В;Отклонение, % fa\r\n";
  for (const Row& row : table.rows) {
    csv += std::to_string(row.point) + ";" + Computed(row.computed, decimal) + ";";
    if (row.measured) {
      csv += WithSeparator(platform::ShortestText(*row.measured), decimal) + ";" +
             Signed(*row.deviation, 2, decimal) + ";";
      if (row.percent) csv += Signed(*row.percent, 1, decimal);
    } else {
      // Two separators after the one already written keep five columns, the last three empty.
      csv += ";;";
    }
    csv += "\r\n";
  }
  return csv;
}

}  // namespace fieldlab::lab
