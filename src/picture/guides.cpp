// SPDX-License-Identifier: MIT
#include "picture/guides.h"

#include <cstdint>

#include "field/geometry.h"
#include "platform/extended.h"

namespace fieldlab::picture {

using platform::Extended;
using platform::ToDouble;
using platform::ToSingle;
using platform::Trunc;

namespace {

// pi/2 rounded to Single: a little above pi/2, so a vertical tick has half-length 9.
constexpr float kVertical = 1.5707964f;

}  // namespace

// The tick's slope comes from averaged differences to the four neighbours, 30 pixels apart. Rows 1
// and 10 therefore read rows 0 and 11 of the grid.
void DrawFieldGuides(const field::State& state, const field::Colours& colours, platform::Canvas& canvas) {
  const field::Grid& p = state.Potential;
  canvas.SetPenColor(colours.GuideColor);
  for (int r = 1; r <= 10; ++r) {
    for (int c = 2; c <= 19; ++c) {
      if (!field::InArmRows(r) && !field::InBarColumns(c)) continue;  // outside the cross
      const Extended here = p[r][c];
      const float cx =
          ToSingle(((Extended{p[r][c - 1]} - here) / 30 + (here - p[r][c + 1]) / 30) / 2);
      const double dy =
          ToDouble(((Extended{p[r - 1][c]} - here) / 30 + (here - p[r + 1][c]) / 30) / 2);
      // The arctangent loses which way the field points, which is harmless because the tick is
      // symmetric about its node. The test for zero avoids the division and also gives a flat spot
      // a vertical tick.
      const float theta =
          cx == 0 ? kVertical : ToSingle(platform::Atan(Extended{dy} / Extended{cx}));
      // Truncation shortens slanted ticks: at equal components 7.07 becomes 7 both ways.
      const auto a = static_cast<int>(Trunc(10 * platform::Sin(Extended{theta})));
      const auto b = static_cast<int>(Trunc(10 * platform::Cos(Extended{theta})));
      const int x = field::NodeX(c);
      const int y = field::NodeY(r);
      // Screen y grows downwards while rows count upwards, hence the opposite signs of a.
      canvas.MoveTo(x - b, y + a);
      canvas.LineTo(x + b, y - a);
    }
  }
}

}  // namespace fieldlab::picture
