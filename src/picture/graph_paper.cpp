// SPDX-License-Identifier: MIT
#include "picture/graph_paper.h"

#include "field/geometry.h"
#include "picture/equipotentials.h"
#include "platform/extended.h"
#include "platform/numbers.h"

namespace fieldlab::picture {

using platform::Extended;

namespace {

// Pixels from the lower or left node of the edge. The divisor is formed first: this order
// decides the whole part where the quotient lies on a whole number.
int Offset(float a, float b, float level) {
  return static_cast<int>(
      platform::Trunc((static_cast<Extended>(level) - a) / ((static_cast<Extended>(b) - a) / 30)));
}

}  // namespace

void DrawGraphPaperOffsets(const field::State& state, const field::Colours& colours,
                           platform::Canvas& canvas) {
  const field::Grid& p = state.Potential;
  // The labels keep the font name and colour that the earlier steps left.
  canvas.SetFontSize(7);
  for (int k = 1; k <= 5; ++k) {
    const float level = platform::ToSingle(static_cast<Extended>(state.Fa) / 6 * k);
    canvas.SetPenColor(colours.LevelColors[k - 1]);
    for (int row = 1; row <= 9; ++row) {
      for (int col = 1; col <= 19; ++col) {
        // The edges up and to the right of a node, where the cell above or beside it lies in
        // the cross.
        if (!field::InArmCellRows(row) && !field::InBarCellColumns(col)) continue;
        const int x = field::NodeX(col);
        const int y = field::NodeY(row);
        const float a = p[row][col];
        float b = p[row + 1][col];
        if (CrossesLevel(a, b, level)) {
          const int off = Offset(a, b, level);
          canvas.Ellipse(x - 1, y - off - 1, x + 2, y - off + 2);
          canvas.TextOut(x + 2, y - off + 2, platform::IntToStr(off / 3));
        }
        b = p[row][col + 1];
        if (CrossesLevel(a, b, level)) {
          const int off = Offset(a, b, level);
          canvas.Ellipse(x + off - 1, y - 1, x + off + 2, y + 2);
          canvas.TextOut(x + off + 2, y + 2, platform::IntToStr(off / 3));
        }
      }
    }
  }
  canvas.SetFontSize(8);
}

}  // namespace fieldlab::picture
