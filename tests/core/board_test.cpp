// SPDX-License-Identifier: MIT
#include "picture/board.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "field/domain.h"
#include "recording_canvas.h"

namespace fieldlab::picture {
namespace {

using platform::TColor;
using testing::Op;
using testing::RecordingCanvas;

// The three colours differ from each other and from the electrodes' red, so a recorded stroke
// shows by its colour which part of the board it belongs to.
constexpr TColor kBackground = platform::Rgb(10, 20, 30);
constexpr TColor kGrid = platform::Rgb(1, 2, 3);
constexpr TColor kFrame = platform::Rgb(4, 5, 6);

// A line as drawn: from, to, pen colour and width.
using Stroke = std::tuple<int, int, int, int, TColor, int>;

// A board with only the buses fixed, for a bus potential given as text, as it would be typed.
field::State StartBoard() {
  field::State state;
  field::ResetFixedNodes(state, "18");
  return state;
}

constexpr field::Colours kColours{
    .GridTextColor = kGrid, .FrameColor = kFrame, .BackgroundColor = kBackground};

// Gives the strokes in the order drawn, either the red ones or all the others, each with the pen
// in force when it was drawn. Comparing whole vectors therefore checks order as well as geometry.
std::vector<Stroke> Lines(const RecordingCanvas& canvas, bool red) {
  std::vector<Stroke> out;
  for (const Op& op : canvas.OfKind(Op::Kind::LineTo)) {
    if ((op.state.pen.color == platform::clRed) != red) continue;
    out.emplace_back(op.x1, op.y1, op.x2, op.y2, op.state.pen.color, op.state.pen.width);
  }
  return out;
}

TEST(DrawBoard, StartBoardIsBandGridAndFrameWithoutRed) {
  const field::State state = StartBoard();
  RecordingCanvas canvas;
  DrawBoard(state, kColours, canvas);

  ASSERT_FALSE(canvas.ops.empty());
  // The band has to be the first operation, or it would paint over the grid.
  const Op& band = canvas.ops.front();
  EXPECT_EQ(band.kind, Op::Kind::Rectangle);
  EXPECT_EQ(std::tie(band.x1, band.y1, band.x2, band.y2), std::make_tuple(0, 400, 800, 100));
  EXPECT_EQ(band.state.pen.color, kBackground);
  EXPECT_EQ(band.state.brush, kBackground);
  EXPECT_EQ(canvas.OfKind(Op::Kind::Rectangle).size(), 1u);

  const auto g = [](int x1, int y1, int x2, int y2) { return Stroke{x1, y1, x2, y2, kGrid, 1}; };
  const auto f = [](int x1, int y1, int x2, int y2) { return Stroke{x1, y1, x2, y2, kFrame, 2}; };
  std::vector<Stroke> expected;
  // Nodes are 30 pixels apart: column c is at x = 20 + 30c and row r at y = 400 - 30r. These are
  // columns 1 to 20, crossing the arms.
  for (int x : {50,  80,  110, 140, 170, 200, 230, 260, 290, 320,
                350, 380, 410, 440, 470, 500, 530, 560, 590, 620}) {
    expected.push_back(g(x, 280, x, 190));
  }
  const int rows[] = {340, 310, 280, 250, 220, 190, 160, 130};
  const int cols[] = {230, 260, 290, 320, 350, 380, 410, 440};
  // Row and column lines alternate: first the row at y 340, then the column at x 230, and so on.
  // Two separate loops would give the same lines in an order the comparison rejects.
  for (int i = 0; i < 8; ++i) {
    expected.push_back(g(200, rows[i], 470, rows[i]));
    expected.push_back(g(cols[i], 370, cols[i], 100));
  }
  expected.push_back(g(50, 250, 620, 250));
  expected.push_back(g(50, 220, 620, 220));
  // Three strokes for each of the four corners. The bottom and top edges are each expected twice,
  // because the left and the right corner both draw them.
  const std::vector<Stroke> frame = {
      f(50, 280, 200, 280),  f(200, 370, 200, 280), f(200, 370, 470, 370),  // a 0, b 0
      f(50, 190, 200, 190),  f(200, 190, 200, 100), f(200, 100, 470, 100),  // a 0, b 1
      f(470, 280, 620, 280), f(470, 370, 470, 280), f(200, 370, 470, 370),  // a 1, b 0
      f(470, 190, 620, 190), f(470, 190, 470, 100), f(200, 100, 470, 100),  // a 1, b 1
  };
  expected.insert(expected.end(), frame.begin(), frame.end());
  EXPECT_EQ(Lines(canvas, false), expected);

  // The buses in columns 6 and 15 are fixed but never drawn as electrodes.
  EXPECT_TRUE(Lines(canvas, true).empty());
  // Each line starts with a MoveTo of its own, even where it begins at the end of the one before:
  // 20 + 16 + 2 + 12 = 50 moves.
  EXPECT_EQ(canvas.OfKind(Op::Kind::MoveTo).size(), expected.size());
  // The pen is left red and thin even when no electrode was drawn.
  EXPECT_EQ(canvas.State().pen, (platform::PenState{platform::clRed, 1}));
  EXPECT_EQ(canvas.State().brush, kBackground);
}

TEST(DrawBoard, ElectrodesGetDotsAndStrokesToEqualNeighbours) {
  field::State state = StartBoard();
  // Takes row, then column: fix(5, 2, 3) is the node at x 80, y 250.
  auto fix = [&](int row, int col, float v) { state.FixedPotential[row][col] = v; };
  fix(5, 1, 3);  // arm end: never a centre, but a stroke runs onto it
  fix(5, 2, 3);
  fix(5, 4, 2.5f);
  fix(6, 5, 2.5f);                        // diagonal to (5, 4)
  fix(6, 4, std::nextafter(2.5f, 3.0f));  // one ulp off: no stroke either way
  // Its neighbours with 2.5 differ in value, so its one stroke goes to column 6.
  fix(5, 5, 7);
  fix(5, 6, 7);  // column 6: no dot, but strokes from columns 5 and 7
  fix(5, 7, 7);
  fix(5, 15, 0);  // column 15 in the arm rows: centres, with strokes onto the buses
  // The 0 in row 5 equals the bus at row 4 and the 18 here equals the bus at row 7, so each gets
  // one stroke towards its bus and none towards the other.
  fix(6, 15, 18);
  RecordingCanvas canvas;
  DrawBoard(state, kColours, canvas);

  const TColor r = platform::clRed;
  // Centres come column by column, and by rising row within a column. A stroke of no length with
  // width 4 is a dot. The diagonal between (5, 4) and (6, 5) appears twice, once from each end.
  const std::vector<Stroke> expected = {
      {80, 250, 50, 250, r, 2},  // the first red stroke keeps the frame's width
      {80, 250, 80, 250, r, 4},   {140, 250, 140, 250, r, 4}, {140, 250, 170, 220, r, 2},
      {140, 220, 140, 220, r, 4}, {170, 250, 170, 250, r, 4}, {170, 250, 200, 250, r, 2},
      {170, 220, 140, 250, r, 2}, {170, 220, 170, 220, r, 4}, {230, 250, 200, 250, r, 2},
      {230, 250, 230, 250, r, 4}, {470, 250, 470, 280, r, 2}, {470, 250, 470, 250, r, 4},
      {470, 220, 470, 220, r, 4}, {470, 220, 470, 190, r, 2},
  };
  EXPECT_EQ(Lines(canvas, true), expected);
  EXPECT_EQ(canvas.State().pen, (platform::PenState{r, 1}));
}

TEST(DrawBoard, CentreWithEightEqualNeighboursStrokesAllOfThem) {
  field::State state = StartBoard();
  // Rows 2 to 4 and columns 9 to 11 hold one value, so the node in the middle, row 3 and column 10
  // at (320, 310), has eight equal neighbours.
  for (int row = 2; row <= 4; ++row) {
    for (int col = 9; col <= 11; ++col) state.FixedPotential[row][col] = 4;
  }
  RecordingCanvas canvas;
  DrawBoard(state, kColours, canvas);

  const TColor r = platform::clRed;
  std::vector<Stroke> from_centre;
  for (const Stroke& s : Lines(canvas, true)) {
    // Strokes that only end at the middle node belong to its neighbours and are left out.
    if (std::get<0>(s) == 320 && std::get<1>(s) == 310) from_centre.push_back(s);
  }
  // Neighbours are visited by column and then by row, and the node itself is among them: its dot
  // comes fifth, between the strokes to the nodes below and above it.
  const std::vector<Stroke> expected = {
      {320, 310, 290, 340, r, 2}, {320, 310, 290, 310, r, 2}, {320, 310, 290, 280, r, 2},
      {320, 310, 320, 340, r, 2}, {320, 310, 320, 310, r, 4}, {320, 310, 320, 280, r, 2},
      {320, 310, 350, 340, r, 2}, {320, 310, 350, 310, r, 2}, {320, 310, 350, 280, r, 2},
  };
  EXPECT_EQ(from_centre, expected);
  // Nine dots, and every stroke between two centres drawn from both ends: 9 + 4 * 4 + 4 * 6.
  EXPECT_EQ(Lines(canvas, true).size(), 49u);
}

}  // namespace
}  // namespace fieldlab::picture
