// SPDX-License-Identifier: MIT
#include "picture/guides.h"

#include <gtest/gtest.h>

#include <vector>

#include "field/domain.h"
#include "field_fixtures.h"
#include "recording_canvas.h"

namespace {

using namespace fieldlab;
using fieldlab::testing::Op;
using fieldlab::testing::RecordingCanvas;
using fieldlab::testing::SolvedField;

// Draws the field guides on a recording canvas and checks the ticks by their end points. A test
// prepares a state, draws it on a fresh canvas and reads the recorded operations back. TickAt
// picks a node's tick by its midpoint, so it does not depend on the drawing order; the zero-field
// test pins that order and the count instead.
constexpr platform::TColor kGuide = 0x00FFFF00;  // aqua
constexpr field::Colours kColours{.GuideColor = kGuide};

// The tick centred on the node (r, c); fails the test when there is not exactly one.
Op TickAt(const RecordingCanvas& canvas, int r, int c) {
  const int x = field::NodeX(c), y = field::NodeY(r);
  std::vector<Op> found;
  for (const Op& op : canvas.OfKind(Op::Kind::LineTo)) {
    // Doubled coordinates avoid a division: a tick from (313, 257) to (327, 243) sums to 640 and
    // 500, twice the node (320, 250).
    if (op.x1 + op.x2 == 2 * x && op.y1 + op.y2 == 2 * y) found.push_back(op);
  }
  EXPECT_EQ(found.size(), 1u) << "node " << r << "," << c;
  return found.empty() ? Op{} : found.front();
}

TEST(FieldGuides, TickFollowsTheFieldAtANode) {
  // Node (5, 10) at (320, 250); neighbours set by hand, everything else 0.
  struct Case {
    const char* name;
    float left, right, below, above;
    // Whole pixels with the fraction dropped: with a half-length of 10, a slope of -0.1 gives
    // about 9.95 and -0.995, hence 9 and 0.
    int dx, dy;  // the tick runs from (x - dx, y + dy) to (x + dx, y - dy)
  } cases[] = {
      {"no horizontal component", 0, 0, 60, 0, 0, 9},
      {"no vertical component", 60, 0, 0, 0, 10, 0},
      {"45 degrees", 60, 0, 60, 0, 7, 7},
      {"-45 degrees", 60, 0, 0, 60, 7, -7},
      {"about -0.1 rad", 60, 0, 0, 6, 9, 0},
  };
  for (const Case& k : cases) {
    // A field of the other sign gives the same tick.
    for (float sign : {1.0f, -1.0f}) {
      // A new state for each sign, so that neighbours set by an earlier case cannot leak in.
      field::State state;
      state.Potential[5][9] = sign * k.left;
      state.Potential[5][11] = sign * k.right;
      state.Potential[4][10] = sign * k.below;
      state.Potential[6][10] = sign * k.above;
      RecordingCanvas canvas;
      picture::DrawFieldGuides(state, kColours, canvas);
      const Op tick = TickAt(canvas, 5, 10);
      EXPECT_EQ(tick.x1, 320 - k.dx) << k.name << " sign " << sign;
      EXPECT_EQ(tick.y1, 250 + k.dy) << k.name << " sign " << sign;
      EXPECT_EQ(tick.x2, 320 + k.dx) << k.name << " sign " << sign;
      EXPECT_EQ(tick.y2, 250 - k.dy) << k.name << " sign " << sign;
    }
  }
}

TEST(FieldGuides, ZeroFieldGives132VerticalTicksInNodeOrder) {
  field::State state;
  RecordingCanvas canvas;
  picture::DrawFieldGuides(state, kColours, canvas);

  std::vector<std::pair<int, int>> nodes;
  for (int r = 1; r <= 10; ++r) {
    for (int c = 2; c <= 19; ++c) {
      // The cross: rows 4 to 7 take 18 columns each (72 nodes), the other six rows 10 each (60),
      // 132 together.
      if ((r >= 4 && r <= 7) || (c >= 6 && c <= 15)) nodes.emplace_back(r, c);
    }
  }
  ASSERT_EQ(nodes.size(), 132u);
  // Asserted because the loop indexes by it: node n owns operations 2n (MoveTo) and 2n + 1
  // (LineTo).
  ASSERT_EQ(canvas.ops.size(), 2 * nodes.size());
  for (size_t n = 0; n < nodes.size(); ++n) {
    const int x = field::NodeX(nodes[n].second), y = field::NodeY(nodes[n].first);
    const Op& move = canvas.ops[2 * n];
    const Op& line = canvas.ops[2 * n + 1];
    ASSERT_EQ(move.kind, Op::Kind::MoveTo);
    ASSERT_EQ(line.kind, Op::Kind::LineTo);
    EXPECT_EQ(move.x1, x);
    EXPECT_EQ(move.y1, y + 9);
    EXPECT_EQ(line.x2, x);
    EXPECT_EQ(line.y2, y - 9);
    EXPECT_EQ(line.state.pen.color, kGuide);
  }
  EXPECT_EQ(canvas.State().pen.color, kGuide);
  // The pen rests at the upper end of the last tick, that of node (10, 15).
  EXPECT_EQ(canvas.PenPos(), (platform::Point{field::NodeX(15), field::NodeY(10) - 9}));
}

TEST(FieldGuides, BusRowTicksAreVerticalAtTheDefaults) {
  const field::State state = SolvedField();
  RecordingCanvas canvas;
  picture::DrawFieldGuides(state, kColours, canvas);
  EXPECT_EQ(canvas.OfKind(Op::Kind::LineTo).size(), 132u);
  for (int r : {1, 10}) {
    for (int c = 7; c <= 14; ++c) {
      const Op tick = TickAt(canvas, r, c);
      EXPECT_EQ(tick.x1, tick.x2) << r << "," << c;
      EXPECT_EQ(tick.y1 - tick.y2, 18) << r << "," << c;
    }
  }
  // The arm wall at (4, 2): zero on both sides and below, a potential above.
  const Op wall = TickAt(canvas, 4, 2);
  EXPECT_EQ(wall.x1, wall.x2);
}

}  // namespace
