// SPDX-License-Identifier: MIT
#include "lab/cells.h"

#include <cmath>
#include <system_error>

#include "platform/decimal.h"
#include "platform/numbers.h"

namespace fieldlab::lab {

namespace {

// Turns typed text into measurement cells, and stored values back into cells. ReadCell trims
// blanks, maps commas to points and passes the result through a strict grammar check before it
// converts anything to Single; CellOf goes the other way. ValuesOf and CellsOf convert whole
// tables, and only the values survive that trip.
bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

// [-]digits[.digits][e[+-]digits] with a digit before or after the point; nothing else, so
// that "inf", "nan" and hexadecimal forms stay texts.
bool IsNumberText(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  // Turns away "", "-" and ".", while "5." and ".5" pass with one digit counted.
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponent;
    if (exponent == 0) return false;
  }
  return i == text.size();
}

}  // namespace

Cell ReadCell(std::string_view text) {
  Cell cell{std::string(text), std::nullopt, {}};
  const auto first = text.find_first_not_of(" \t");
  // Blanks alone give the empty cell, without text or problem, the same as a point not measured.
  if (first == std::string_view::npos) return Cell{};
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  // Either mark is taken for the decimal point: a spreadsheet of either kind may be the source.
  std::string number(text.substr(!text.empty() && text.front() == '+' ? 1 : 0));
  // "1,5" becomes "1.5"; "1,234.5" becomes "1.234.5" and fails the grammar at its second point.
  for (char& ch : number) {
    if (ch == ',') ch = '.';
  }
  if (!IsNumberText(number)) {
    cell.problem = "не число";
    return cell;
  }
  float value = 0;
  const auto [end, error] = platform::FromChars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) {
    cell.problem = "вне диапазона Single";
    return cell;
  }
  if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) {
    cell.problem = "не число";
    return cell;
  }
  cell.value = value;
  return cell;
}

Cell CellOf(float value) {
  std::string text = platform::ShortestText(value);
  for (char& ch : text) {
    if (ch == '.') ch = platform::DecimalSeparator();
  }
  return Cell{text, value, {}};
}

// A cell whose text was rejected ends up as nullopt, just like an empty one: its text and problem
// are dropped.
Values ValuesOf(const Cells& cells) {
  Values values;
  for (std::size_t i = 0; i < cells.size(); ++i) values[i] = cells[i].value;
  return values;
}

Cells CellsOf(const Values& values) {
  Cells cells;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i]) cells[i] = CellOf(*values[i]);
  }
  return cells;
}

}  // namespace fieldlab::lab
