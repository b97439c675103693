// SPDX-License-Identifier: MIT
#include "picture/board.h"

#include "field/geometry.h"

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
bool IsCentre(const field::State& state, int row, int col) {
  if (field::IsFree(state.FixedPotential[row][col])) return false;
  if (col == field::kBarLeftCol) return false;
  if (col == field::kBarRightCol && !field::InsideArmRows(row)) return false;
  return true;
}

void DrawGrid(platform::Canvas& canvas) {
  using namespace field;
  // Through the arms at every column.
  for (int col = kArmLeftCol; col <= kArmRightCol; ++col) {
    Line(canvas, NodeX(col), NodeY(kArmLowerRow), NodeX(col), NodeY(kArmUpperRow));
  }
  for (int i = 2; i <= 9; ++i) {
    // Row i across the vertical bar, then the full height of the bar at column i + 5 (7..14).
    Line(canvas, NodeX(kBarLeftCol), NodeY(i), NodeX(kBarRightCol), NodeY(i));
    Line(canvas, NodeX(i + 5), NodeY(kLowerBusRow), NodeX(i + 5), NodeY(kUpperBusRow));
  }
  // The two rows inside the arms, across the full width.
  for (int row : {5, 6})
    Line(canvas, NodeX(kArmLeftCol), NodeY(row), NodeX(kArmRightCol), NodeY(row));
}

void DrawFrame(platform::Canvas& canvas) {
  using namespace field;
  // The bars' walls; the bus edges of the vertical bar come out twice, once per a. The open ends
  // of the arms get no frame line.
  for (int a = 0; a <= 1; ++a) {
    const int arm_left = a == 0 ? kArmLeftCol : kBarRightCol;
    const int arm_right = a == 0 ? kBarLeftCol : kArmRightCol;
    const int wall = a == 0 ? kBarLeftCol : kBarRightCol;
    for (int b = 0; b <= 1; ++b) {
      const int arm_wall = b == 0 ? kArmLowerRow : kArmUpperRow;
      const int bus = b == 0 ? kLowerBusRow : kUpperBusRow;
      // The bar's wall below the arm (bus to arm wall) or above it (arm wall to bus), upwards.
      const int wall_from = b == 0 ? kLowerBusRow : kArmUpperRow;
      const int wall_to = b == 0 ? kArmLowerRow : kUpperBusRow;
      Line(canvas, NodeX(arm_left), NodeY(arm_wall), NodeX(arm_right), NodeY(arm_wall));
      Line(canvas, NodeX(wall), NodeY(wall_from), NodeX(wall), NodeY(wall_to));
      Line(canvas, NodeX(kBarLeftCol), NodeY(bus), NodeX(kBarRightCol), NodeY(bus));
    }
  }
}

// A red dot on every centre and a stroke to each of its eight neighbours with exactly the same
// fixed potential; a stroke between two centres is drawn from both ends.
void DrawElectrodes(const field::State& state, platform::Canvas& canvas) {
  for (int col = 2; col <= 19; ++col) {
    for (int row = 2; row <= 9; ++row) {
      if (!IsCentre(state, row, col)) continue;
      const float centre = state.FixedPotential[row][col];
      for (int k = col - 1; k <= col + 1; ++k) {
        for (int l = row - 1; l <= row + 1; ++l) {
          if (state.FixedPotential[l][k] != centre) continue;
          if (k == col && l == row) canvas.SetPenWidth(4);  // the centre's dot
          Line(canvas, NodeX(col), NodeY(row), NodeX(k), NodeY(l));
          canvas.SetPenWidth(2);
        }
      }
    }
  }
}

}  // namespace

void DrawBoard(const field::State& state, const field::Colours& colours, platform::Canvas& canvas) {
  canvas.SetPenColor(colours.BackgroundColor);
  canvas.SetBrushColor(colours.BackgroundColor);
  const field::Corners band = field::kClearedBand;
  canvas.Rectangle(band.x1, band.y1, band.x2, band.y2);

  canvas.SetPenColor(colours.GridTextColor);
  DrawGrid(canvas);

  canvas.SetPenColor(colours.FrameColor);
  canvas.SetPenWidth(2);
  DrawFrame(canvas);

  // The first stroke is drawn with the frame's width.
  canvas.SetPenColor(platform::clRed);
  DrawElectrodes(state, canvas);
  canvas.SetPenWidth(1);
}

}  // namespace fieldlab::picture
