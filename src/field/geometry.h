// SPDX-License-Identifier: MIT
#pragma once
// Where the cross-shaped board lies in the window: the pixel of each node, the two bars of the
// cross with their walls and ends, the bands a mouse edit may start in, and the band a redraw
// clears. Rows count from 1 at the bottom, columns from 1 at the left; every function takes
// (row, column).
#include <cstdint>

#include "platform/extended.h"

namespace fieldlab::field {

// Pixels between neighbouring nodes, both ways.
inline constexpr int kStep = 30;
// The pixel of the (unused) node in row 0, column 0: rows grow upwards, columns to the right.
inline constexpr int kOriginX = 20;
inline constexpr int kOriginY = 400;

constexpr int NodeX(int col) {
  return kOriginX + kStep * col;
}
constexpr int NodeY(int row) {
  return kOriginY - kStep * row;
}

// Nearest node of a pixel (halves to the even one); not clamped to the grid.
inline int PixelToCol(int x) {
  return static_cast<int>(platform::Round(platform::Extended(x - kOriginX) / kStep));
}
inline int PixelToRow(int y) {
  return static_cast<int>(platform::Round(platform::Extended(kOriginY - y) / kStep));
}

// The vertical bar of the cross: its walls stand on columns 6 and 15, its ends are the buses,
// the lower one on row 1 and the upper one on row 10.
inline constexpr int kBarLeftCol = 6;
inline constexpr int kBarRightCol = 15;
inline constexpr int kLowerBusRow = 1;
inline constexpr int kUpperBusRow = 10;
// The horizontal bar (the two arms): its walls lie on rows 4 and 7, its open ends on columns 1
// and 20.
inline constexpr int kArmLowerRow = 4;
inline constexpr int kArmUpperRow = 7;
inline constexpr int kArmLeftCol = 1;
inline constexpr int kArmRightCol = 20;

constexpr bool InBarColumns(int col) {
  return col >= kBarLeftCol && col <= kBarRightCol;
}
constexpr bool InArmRows(int row) {
  return row >= kArmLowerRow && row <= kArmUpperRow;
}
// Inside the walls.
constexpr bool InsideBarColumns(int col) {
  return col > kBarLeftCol && col < kBarRightCol;
}
constexpr bool InsideArmRows(int row) {
  return row > kArmLowerRow && row < kArmUpperRow;
}

// A cell of the grid is named by its lower-left node: cell columns 6..14 lie in the vertical
// bar (rows 1..9 of them), cell rows 4..6 in the arms. They take 64-bit numbers because a
// force line's position may lie anywhere.
constexpr bool InBarCellColumns(std::int64_t col) {
  return col >= kBarLeftCol && col < kBarRightCol;
}
constexpr bool InBarCellRows(std::int64_t row) {
  return row >= kLowerBusRow && row < kUpperBusRow;
}
constexpr bool InArmCellRows(std::int64_t row) {
  return row >= kArmLowerRow && row < kArmUpperRow;
}

// A rectangle of pixels whose bounds all lie outside it.
struct OpenBand {
  int left, top, right, bottom;
  constexpr bool Contains(int x, int y) const {
    return left < x && x < right && top < y && y < bottom;
  }
};

// A mouse edit starts and ends only inside one of these: the vertical bar with 5 pixels to
// spare on every side, and the horizontal bar 5 pixels inside its walls, from just right of
// column 0 to short of column 20.
inline constexpr OpenBand kVerticalEditBand{NodeX(kBarLeftCol) - 5, NodeY(kUpperBusRow) - 5,
                                            NodeX(kBarRightCol) + 5, NodeY(kLowerBusRow) + 5};
inline constexpr OpenBand kHorizontalEditBand{NodeX(0) + 5, NodeY(kArmUpperRow) + 5,
                                              NodeX(kArmRightCol) - 15, NodeY(kArmLowerRow) - 5};

// The cross's bounding rectangle in pixels, walls included.
struct PixelRect {
  int left, top, right, bottom;
};
inline constexpr PixelRect kBoard{NodeX(kArmLeftCol), NodeY(kUpperBusRow), NodeX(kArmRightCol),
                                  NodeY(kLowerBusRow)};

// The rectangle every redraw paints over first, as the corners it is drawn with: the band
// y 100..400 (the vertical bar with its bottom margin down to row 0) across the window and
// beyond its right edge. Marks outside it stay until the window repaints that part.
struct Corners {
  int x1, y1, x2, y2;
};
inline constexpr Corners kClearedBand{0, NodeY(0), 800, NodeY(kUpperBusRow)};

}  // namespace fieldlab::field
