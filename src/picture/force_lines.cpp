// SPDX-License-Identifier: MIT
#include "picture/force_lines.h"

#include <algorithm>
#include <cstdint>

#include "field/geometry.h"
#include "platform/extended.h"

namespace fieldlab::picture {

using platform::Extended;
using platform::ToDouble;
using platform::ToSingle;
using platform::Trunc;

namespace {

// A position far off the board still has to fit the canvas's int coordinates; the line is
// cut off there instead of wrapping around to some unrelated pixel.
constexpr std::int64_t kPixelLimit = 1 << 30;

int ToPixel(std::int64_t v) {
  return static_cast<int>(std::clamp(v, -kPixelLimit, kPixelLimit));
}

// Trunc raises FloatError once a position leaves the 64-bit range, before the segment to it is
// drawn, so the line ends at its last point that could be drawn.
int PixelX(float x) {
  return ToPixel(Trunc(field::kStep * Extended{x})) + field::kOriginX;
}
int PixelY(double y) {
  return field::kOriginY - ToPixel(Trunc(field::kStep * Extended{y}));
}

}  // namespace

float Interpolate(float a, float b, float u) {
  return ToSingle(Extended{a} + (Extended{b} - a) * u);
}

void DrawForceLines(const field::State& state, const field::Colours& colours, platform::Canvas& canvas) {
  const field::Grid& p = state.Potential;
  for (int col = 7; col <= 14; ++col) {
    for (int row = 1; row <= 9; ++row) {
      canvas.SetPenColor(colours.GuideColor);
      int steps = 0;
      float x = static_cast<float>(col);
      double y = row;
      canvas.MoveTo(PixelX(x), PixelY(y));
      // Positions are always finite: every store is checked, so NaN or infinity raises before
      // it can reach this test, and the test keeps i in 6..14 and j in 1..9.
      for (;;) {
        const std::int64_t i = Trunc(x);
        const std::int64_t j = Trunc(y);
        // Out of the vertical bar's cells.
        if (!(field::InBarCellRows(j) && field::InBarCellColumns(i))) break;
        const float s = ToSingle(Extended{x} - i);
        const float t = ToSingle(Extended{y} - j);
        const float r1 = Interpolate(p[j][i + 1], p[j + 1][i + 1], t);
        const float r2 = Interpolate(p[j][i], p[j + 1][i], t);
        const float dx = ToSingle((Extended{r1} - r2) / 30);
        const float r3 = Interpolate(p[j + 1][i], p[j + 1][i + 1], s);
        const float r4 = Interpolate(p[j][i], p[j][i + 1], s);
        const float dy = ToSingle((Extended{r3} - r4) / 30);
        x = ToSingle(Extended{x} + dx);
        y = ToDouble(Extended{y} + dy);
        ++steps;
        canvas.LineTo(PixelX(x), PixelY(y));
        if (steps > ForceLineStepLimit) {
          // A line that never leaves the bar (it circles or stalls) is ended by moving it to a
          // cell outside the bar, so that the test at the top of the loop stops it.
          x = 10;
          y = 10;
        }
      }
    }
  }
}

}  // namespace fieldlab::picture
