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

// A value too small for `places` decimals to show it (below `shown`) with `digits` significant
// digits instead, still in fixed notation, rounded from the exact value as ever.
std::string Significant(double value, int places, double shown, int digits) {
  if (value == 0 || !(std::fabs(value) < shown)) return Fixed(value, places);
  // The places up to the first digit that is not 0, from the exact decimal expansion (a double
  // has at most 1074 binary places, so 1100 decimals hold every one of them).
  const std::string all = platform::FixedText(std::fabs(value), 1100);
  const std::size_t point = all.find('.');
  const int first = static_cast<int>(all.find_first_not_of("0.") - point);  // its decimal place
  int wanted = first + digits - 1;
  // Rounding up to a power of ten (0,0000999… to 0,0001000) moves the first digit a place up.
  const std::string rounded = platform::FixedText(std::fabs(value), wanted);
  if (static_cast<int>(rounded.find_first_not_of("0.") - rounded.find('.')) < first) --wanted;
  return Fixed(value, wanted);
}

// The slope along one axis at a node. At a fixed node (an electrode, a bus) the difference across
// it would span the electrode, so it is taken towards the free side: the one free neighbour, or
// of two the side of the stronger field, which is the field at the electrode's surface there.
double AxisSlope(const field::State& state, int row, int col, int d_row, int d_col) {
  const field::Grid& p = state.Potential;
  const int r0 = row - d_row, c0 = col - d_col, r1 = row + d_row, c1 = col + d_col;
  const bool has_below = OnCross(r0, c0), has_above = OnCross(r1, c1);
  const float below = p[r0][c0], here = p[row][col], above = p[r1][c1];
  if (!field::IsFree(state.FixedPotential[row][col])) {
    const bool free_below = has_below && field::IsFree(state.FixedPotential[r0][c0]);
    const bool free_above = has_above && field::IsFree(state.FixedPotential[r1][c1]);
    const double down_slope = (double{here} - double{below}) / kMillimetresPerStep;
    const double up_slope = (double{above} - double{here}) / kMillimetresPerStep;
    if (free_below && free_above) {
      return std::fabs(up_slope) > std::fabs(down_slope) ? up_slope : down_slope;
    }
    if (free_below) return down_slope;
    if (free_above) return up_slope;
  }
  return Slope(below, here, above, has_below, has_above);
}

}  // namespace

double FieldStrength(const field::State& state, int row, int col) {
  const double across = AxisSlope(state, row, col, 0, 1);
  const double up = AxisSlope(state, row, col, 1, 0);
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
  reading.field_strength = FieldStrength(state, row, col);
  return reading;
}

std::string ReadoutText(const NodeReading& reading) {
  std::string text;
  if (reading.point) text = "точка " + platform::IntToStr(*reading.point) + ": ";
  text += "φ = " + Significant(reading.potential, 4, 0.0001, 4) + " В, E ≈ " +
          Significant(reading.field_strength, 3, 0.0005, 3) + " В/мм";
  return text;
}

}  // namespace fieldlab::edit
