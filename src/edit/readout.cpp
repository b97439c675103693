// SPDX-License-Identifier: MIT
#include "edit/readout.h"

#include <cmath>

#include "field/domain.h"
#include "field/geometry.h"
#include "platform/decimal.h"
#include "platform/numbers.h"

namespace fieldlab::edit {

namespace {

bool OnCross(int row, int col) {
  const bool in_bar =
      field::InBarColumns(col) && row >= field::kLowerBusRow && row <= field::kUpperBusRow;
  const bool in_arms =
      field::InArmRows(row) && col >= field::kArmLeftCol && col <= field::kArmRightCol;
  return in_bar || in_arms;
}

// The slope from `below` through `here` to `above` per millimetre; a missing neighbour leaves
// the one-sided difference. Every node of the cross has a neighbour on the cross on each axis.
double Slope(float below, float here, float above, bool has_below, bool has_above) {
  if (has_below && has_above) {
    return (double{above} - double{below}) / (2 * kMillimetresPerStep);
  }
  if (has_above) return (double{above} - double{here}) / kMillimetresPerStep;
  return (double{here} - double{below}) / kMillimetresPerStep;
}

// Fixed notation with `places` decimals, rounded from the exact binary value; a value that
// rounds to zero shows no sign.
std::string Fixed(double value, int places) {
  if (!(std::fabs(value) < 1e15)) return platform::FloatToStr(value);
  std::string text = platform::FixedText(value, places);
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  for (char& c : text) {
    if (c == '.') c = platform::DecimalSeparator();
  }
  return text;
}

}  // namespace

double FieldStrength(const field::Grid& p, int row, int col) {
  const double across = Slope(p[row][col - 1], p[row][col], p[row][col + 1], OnCross(row, col - 1),
                              OnCross(row, col + 1));
  const double up = Slope(p[row - 1][col], p[row][col], p[row + 1][col], OnCross(row - 1, col),
                          OnCross(row + 1, col));
  return std::sqrt(across * across + up * up);
}

std::optional<NodeReading> ReadNode(const field::State& state, int x, int y) {
  const int row = field::PixelToRow(y);
  const int col = field::PixelToCol(x);
  if (!OnCross(row, col)) return std::nullopt;
  NodeReading reading;
  reading.row = row;
  reading.col = col;
  if (field::IsInterior(row, col)) reading.point = field::PointNumber(row, col);
  reading.potential = state.Potential[row][col];
  reading.field_strength = FieldStrength(state.Potential, row, col);
  return reading;
}

std::string ReadoutText(const NodeReading& reading) {
  std::string text;
  if (reading.point) text = "точка " + platform::IntToStr(*reading.point) + ": ";
  text += "φ = " + Fixed(reading.potential, 4) + " В, E ≈ " + Fixed(reading.field_strength, 3) +
          " В/мм";
  return text;
}

}  // namespace fieldlab::edit
