// SPDX-License-Identifier: MIT
#include "picture/force_lines.h"

#include <cstdint>
#include <utility>

#include "field/geometry.h"
#include "platform/extended.h"

namespace fieldlab::picture {

using platform::Extended;
using platform::ToDouble;
using platform::ToSingle;
using platform::Trunc;

namespace {

// A position far off the board still has to fit the canvas's int coordinates: a segment that
// leaves this square around the origin is cut where it leaves it, along its own direction.
constexpr std::int64_t kPixelLimit = std::int64_t{1} << 30;

// A position in pixels from the board's origin, up and to the right. Trunc raises FloatError
// once a position leaves the 64-bit range, before the segment to it is drawn, so the line ends
// at its last point that could be drawn.
struct Offset {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

Offset OffsetOf(float x, double y) {
  return {Trunc(field::kStep * Extended{x}), Trunc(field::kStep * Extended{y})};
}

bool Within(std::int64_t v) {
  return v >= -kPixelLimit && v <= kPixelLimit;
}

// The point where the segment from `from` (within the limit) to `to` (beyond it) leaves the
// square, rounded towards `from` so that it stays within.
[[gnu::noinline]] Offset CutOff(Offset from, Offset to) {
  __extension__ using Wide = __int128;  // spans of 65 bits times factors of 32
  // The part of the segment kept is num / den, the least of the parts that reach each side.
  Wide num = 1;
  Wide den = 1;
  for (const auto& [a, b] : {std::pair{from.x, to.x}, std::pair{from.y, to.y}}) {
    if (Within(b)) continue;
    const Wide side = b > kPixelLimit ? kPixelLimit : -kPixelLimit;
    Wide n = side - a;
    Wide d = Wide{b} - a;
    if (d < 0) {
      n = -n;
      d = -d;
    }
    if (n * den < num * d) {
      num = n;
      den = d;
    }
  }
  // Truncation shortens each coordinate's step, so the point stays within the square.
  return {static_cast<std::int64_t>(from.x + (Wide{to.x} - from.x) * num / den),
          static_cast<std::int64_t>(from.y + (Wide{to.y} - from.y) * num / den)};
}

// The end of the segment from `from` (within the limit) towards `to`: `to` itself, or where the
// segment leaves the square.
Offset CutAtLimit(Offset from, Offset to) {
  return Within(to.x) && Within(to.y) ? to : CutOff(from, to);
}

int PixelX(Offset o) {
  return static_cast<int>(o.x) + field::kOriginX;
}
int PixelY(Offset o) {
  return field::kOriginY - static_cast<int>(o.y);
}

}  // namespace

float Interpolate(float a, float b, float u) {
  return ToSingle(Extended{a} + (Extended{b} - a) * u);
}

void DrawForceLines(const field::State& state, const field::Colours& colours,
                    platform::Canvas& canvas) {
  const field::Grid& p = state.Potential;
  for (int col = 7; col <= 14; ++col) {
    for (int row = 1; row <= 9; ++row) {
      canvas.SetPenColor(colours.GuideColor);
      int steps = 0;
      float x = static_cast<float>(col);
      double y = row;
      Offset pen = OffsetOf(x, y);
      canvas.MoveTo(PixelX(pen), PixelY(pen));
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
        // Past the square the position is off the bar too, so a cut segment is the line's last.
        pen = CutAtLimit(pen, OffsetOf(x, y));
        canvas.LineTo(PixelX(pen), PixelY(pen));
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
