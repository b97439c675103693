#include "picture/board.h"

#include "field/domain.h"

namespace fieldlab::picture {

using field::NodeX;
using field::NodeY;

namespace {

void Line(platform::Canvas& canvas, int x1, int y1, int x2, int y2) {
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}

// Column 6 is never a centre, column 15 only in the arm rows: their bus nodes would otherwise
// draw the buses as electrodes.
bool IsCentre(const field::State& state, int col, int row) {
  if (field::IsFree(state.FixedPotential[row][col])) return false;
  if (col == 6) return false;
  if (col == 15 && row != 5 && row != 6) return false;
  return true;
}

}  // namespace

void DrawBoard(const field::State& state, platform::Canvas& canvas) {
  canvas.SetPenColor(state.BackgroundColor);
  canvas.SetBrushColor(state.BackgroundColor);
  canvas.Rectangle(0, 400, 800, 100);

  canvas.SetPenColor(state.GridTextColor);
  for (int c = 1; c <= 20; ++c) Line(canvas, 20 + 30 * c, 280, 20 + 30 * c, 190);
  for (int i = 2; i <= 9; ++i) {
    Line(canvas, 200, 400 - 30 * i, 470, 400 - 30 * i);
    Line(canvas, 20 + 30 * (i + 5), 370, 20 + 30 * (i + 5), 100);
  }
  Line(canvas, 50, 250, 620, 250);
  Line(canvas, 50, 220, 620, 220);

  canvas.SetPenColor(state.FrameColor);
  canvas.SetPenWidth(2);
  for (int a = 0; a <= 1; ++a) {
    for (int b = 0; b <= 1; ++b) {
      Line(canvas, 50 + 420 * a, 280 - 90 * b, 200 + 420 * a, 280 - 90 * b);
      Line(canvas, 200 + 270 * a, 370 - 180 * b, 200 + 270 * a, 280 - 180 * b);
      Line(canvas, 200, 370 - 270 * b, 470, 370 - 270 * b);
    }
  }

  canvas.SetPenColor(platform::clRed);
  for (int i = 2; i <= 19; ++i) {
    for (int j = 2; j <= 9; ++j) {
      if (!IsCentre(state, i, j)) continue;
      const float centre = state.FixedPotential[j][i];
      for (int k = i - 1; k <= i + 1; ++k) {
        for (int l = j - 1; l <= j + 1; ++l) {
          if (state.FixedPotential[l][k] != centre) continue;
          if (k == i && l == j) canvas.SetPenWidth(4);  // the centre's dot
          Line(canvas, NodeX(i), NodeY(j), NodeX(k), NodeY(l));
          canvas.SetPenWidth(2);
        }
      }
    }
  }
  canvas.SetPenWidth(1);
}

}  // namespace fieldlab::picture
