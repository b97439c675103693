// SPDX-License-Identifier: MIT
#include "picture/point_values.h"

#include <cstdint>
#include <string>

#include "field/domain.h"
#include "field/geometry.h"
#include "platform/extended.h"
#include "platform/numbers.h"

namespace fieldlab::picture {

using platform::Extended;

namespace {
constexpr platform::TColor kPointNumberColor = 16716960;  // a violet, FF14A0

// The red level of a value, from black at 0 to pure red at Fa. A number outside 0..255 goes to
// the canvas as it is, as the low 32 bits of a TColor.
platform::TColor ValueColor(float v, double fa) {
  if (static_cast<double>(v) > fa) return platform::clRed;
  const Extended level = platform::Divide(255, fa) * Extended(v);
  return static_cast<platform::TColor>(static_cast<std::uint64_t>(platform::Trunc(level)));
}
}  // namespace

void DrawPointNumbers(platform::Canvas& canvas) {
  canvas.SetFontName(platform::kPointNumberFontName);
  canvas.SetFontSize(7);
  canvas.SetFontColor(kPointNumberColor);
  for (int row = 2; row <= 9; ++row) {
    for (int col = 2; col <= 19; ++col) {
      if (!field::IsInterior(row, col)) continue;
      // Up and to the left of the node.
      canvas.TextOut(field::NodeX(col) - 10, field::NodeY(row) - 12,
                     platform::IntToStr(*field::PointNumber(row, col)));
    }
  }
  canvas.SetFontSize(8);
  canvas.SetFontColor(platform::clBlack);
  canvas.SetFontName(platform::kWindowFontName);
}

void DrawNodeValues(const field::State& state, const field::Controls& controls,
                    platform::Canvas& canvas) {
  // The accuracy is kept at extended precision here, unlike the solver's Single; the solve of
  // this redraw has already parsed the same text, so this cannot fail.
  const Extended accuracy = platform::StrToFloat(controls.accuracy);
  for (int row = 1; row <= field::kRows; ++row) {
    for (int col = 1; col <= field::kColumns; ++col) {
      // Inside the walls of either bar, the open ends of the arms included.
      const bool candidate =
          field::InsideArmRows(row) ||
          (field::InsideBarColumns(col) && row > field::kLowerBusRow && row < field::kUpperBusRow);
      if (!candidate || !field::IsFree(state.FixedPotential[row][col])) continue;
      const float v = state.Potential[row][col];
      canvas.SetFontColor(ValueColor(v, state.Fa));
      // The digits are cut, not rounded; FloatToStr writes ASCII only.
      const std::string text = accuracy > Extended(v) ? "0" : platform::FloatToStr(v).substr(0, 5);
      // Just below and right of the node.
      canvas.TextOut(field::NodeX(col) + 1, field::NodeY(row) + 1, text);
    }
  }
}

}  // namespace fieldlab::picture
