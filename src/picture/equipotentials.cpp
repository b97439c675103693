// SPDX-License-Identifier: MIT
#include "picture/equipotentials.h"

#include <cstdint>
#include <string>

#include "field/geometry.h"
#include "platform/errors.h"
#include "platform/extended.h"
#include "platform/numbers.h"

namespace fieldlab::picture {

using platform::Extended;
using platform::ToSingle;
using platform::Trunc;

namespace {
// Below this slope a span is drawn straight: 0.3 rounded once to Extended, as 3 / 10 is.
constexpr Extended kFlatSlope = Extended(3) / 10;
}  // namespace

bool CrossesLevel(float a, float b, float level) {
  if (a < b) return a <= level && level < b;
  return b <= level && level < a;
}

void DrawSmoothSpan(platform::Canvas& canvas, int x1, int y1, int x2, int y2, float s1, float s2) {
  if (x2 - x1 < 10) {
    canvas.LineTo(x2, y2);
    return;
  }
  const float d = ToSingle(static_cast<Extended>(x2 - x1) / 3);
  // The heights of the two third points, along the start slope and back along the end slope.
  const Extended a = static_cast<Extended>(s1) * d + y1;
  const Extended b = y2 - static_cast<Extended>(s2) * d;
  const int ym = static_cast<int>(Trunc((a + b) / 2));
  const float sm = ToSingle((b - a) / d);
  const int xm = x1 + (x2 - x1) / 2;
  DrawSmoothSpan(canvas, x1, y1, xm, ym, s1, sm);
  DrawSmoothSpan(canvas, xm, ym, x2, y2, sm, s2);
}

void AddContourPoint(ContourTrace& trace, bool straight, platform::Canvas& canvas) {
  const platform::Point p1 = trace.p1;
  const platform::Point p2 = trace.p2;
  const platform::Point p3 = trace.p3;
  if (straight || p2.x == p1.x) {
    canvas.LineTo(p2.x, p2.y);
  } else if (p3.x == p1.x) {
    canvas.LineTo(p3.x, p3.y);
  } else {
    const float slope = ToSingle(static_cast<Extended>(p3.y - p1.y) / (p3.x - p1.x));
    if (platform::Abs(static_cast<Extended>(trace.slope)) < kFlatSlope) {
      canvas.LineTo(p2.x, p2.y);
    } else {
      DrawSmoothSpan(canvas, p1.x, p1.y, p2.x, p2.y, trace.slope, slope);
    }
    trace.slope = slope;
  }
  trace.p1 = p2;
  trace.p2 = p3;
  trace.count = 2;
}

namespace {

void AddPoint(ContourTrace& trace, platform::Point point, bool straight, platform::Canvas& canvas) {
  ++trace.count;
  if (trace.count == 2) {
    trace.p2 = point;
  } else {
    trace.p3 = point;
    AddContourPoint(trace, straight, canvas);
  }
}

// The crossings on the horizontal edges from col to col + 1, from row up to row 10.
void ScanSideEdges(const field::Grid& p, int row, int col, float level, ContourTrace& trace,
                   bool straight, platform::Canvas& canvas) {
  for (int j = row; j <= 10; ++j) {
    const float a = p[j][col];
    const float b = p[j][col + 1];
    if (CrossesLevel(a, b, level)) {
      const int x =
          field::NodeX(col) + static_cast<int>(Trunc((static_cast<Extended>(level) - a) * 30 /
                                                     (static_cast<Extended>(b) - a)));
      AddPoint(trace, {x, field::NodeY(j)}, straight, canvas);
    }
  }
}

void DrawLine(const field::State& state, const field::Colours& colours, int n, int k, bool straight,
              platform::Canvas& canvas) {
  const field::Grid& p = state.Potential;
  // Each line starts at the open end of the left arm, where the field runs evenly from the arm's
  // lower wall (row 4, potential 0) to its upper wall (row 7, Fa): level k of n lies at row
  // 4 + 3k/(n + 1) there.
  const int y0 = 400 - static_cast<int>(Trunc((Extended(3) / (n + 1) * k + 4) * 30));
  const int x0 = field::NodeX(field::kArmLeftCol);
  canvas.MoveTo(x0, y0);
  const Extended level_exact = static_cast<Extended>(state.Fa) / (n + 1) * k;
  const float level = ToSingle(level_exact);
  ContourTrace trace;
  trace.p1 = {x0, y0};

  for (int col = 1; col <= 20; ++col) {
    const bool centre_column = field::InBarCellColumns(col);
    for (int row = 1; row <= 9; ++row) {
      // The vertical edges of the cross: every row of the bar's columns, the arm rows elsewhere.
      if (!centre_column && !field::InArmCellRows(row)) continue;
      const float a = p[row][col];
      const float b = p[row + 1][col];
      if (!CrossesLevel(a, b, level)) continue;
      const int y =
          static_cast<int>(Trunc(field::NodeY(row) - (static_cast<Extended>(level) - a) * 30 /
                                                         (static_cast<Extended>(b) - a)));
      AddPoint(trace, {field::NodeX(col), y}, straight, canvas);
      if (!centre_column) continue;
      if (trace.slope > 0) ScanSideEdges(p, row, col, level, trace, straight, canvas);
      // Read again: the first scan may have changed the slope.
      if (trace.slope < 0 && row <= 8) ScanSideEdges(p, row, col, level, trace, straight, canvas);
    }
  }

  canvas.SetFontColor(colours.GridTextColor);
  const platform::Point at = canvas.PenPos();
  canvas.TextOut(at.x, at.y, "f=" + platform::FloatToStr(level_exact) + "  ");
}

}  // namespace

void DrawEquipotentialLines(const field::State& state, const field::Colours& colours,
                            const field::Controls& controls, platform::Canvas& canvas) {
  const int n = platform::StrToInt(controls.line_count);
  if (n <= 0) return;
  if (n > kMaxEquipotentialLines) {
    throw platform::Error("Число эквипотенциальных линий не может быть больше " +
                          platform::IntToStr(kMaxEquipotentialLines));
  }
  for (int k = 1; k <= n; ++k) DrawLine(state, colours, n, k, controls.straight_lines, canvas);
}

}  // namespace fieldlab::picture
