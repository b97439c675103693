// SPDX-License-Identifier: MIT
#include "picture/equipotentials.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "field/controls.h"
#include "field_fixtures.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "recording_canvas.h"

namespace fieldlab::platform {
// Googletest finds this by argument-dependent lookup, so it has to be in the namespace of Point.
// Without it a failed comparison would not show readable coordinates.
static void PrintTo(const Point& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ")";
}
}  // namespace fieldlab::platform

namespace fieldlab::picture {
namespace {

using platform::Point;
using testing::Op;
using testing::RecordingCanvas;
using testing::SteppedLeftArm;

constexpr platform::TColor kLineColor = 0x00FFFF;  // yellow
constexpr platform::TColor kTextColor = 0x123456;
// Only the label colour is set. The lines are drawn in whatever pen colour the canvas already has,
// which the straight-line test checks.
constexpr field::Colours kColours{.GridTextColor = kTextColor};

field::State SolvedDefaults() {
  field::State state = testing::SolvedField();
  return state;
}

// The curvature switch: rb1 straight, rb2 smoothed.
constexpr bool kStraight = true;
constexpr bool kSmoothed = false;

// The count is passed on as typed text, because reading it is part of what is tested: " 6", "x"
// and an empty string all go through here.
field::Controls WithLines(const std::string& ed, bool straight) {
  field::Controls controls = field::DefaultControls();
  controls.line_count = ed;
  controls.straight_lines = straight;
  return controls;
}

// Gathers the end points of all lines in one list, in drawing order. The MoveTo that opens each
// line is left out, so the boundaries between lines are not visible in the result.
std::vector<Point> LineEnds(const RecordingCanvas& canvas) {
  std::vector<Point> ends;
  for (const Op& op : canvas.OfKind(Op::Kind::LineTo)) ends.push_back({op.x2, op.y2});
  return ends;
}

TEST(CrossesLevel, MinInclusiveMaxExclusiveInEitherOrder) {
  struct Case {
    float a, b, level;
    bool crosses;
  };
  // The rule is min <= level < max. For node values 1, 2, 3 and level 2, the edge 1 to 2 does not
  // count and the edge 2 to 3 does, so a level that hits a node exactly is found once and not
  // twice. An edge with equal ends is never crossed.
  const Case cases[] = {
      {.a = 2, .b = 2, .level = 2, .crosses = false},
      {.a = 2, .b = 2, .level = 1, .crosses = false},
      {.a = 1, .b = 3, .level = 1, .crosses = true},
      {.a = 1, .b = 3, .level = 3, .crosses = false},
      {.a = 3, .b = 1, .level = 1, .crosses = true},
      {.a = 3, .b = 1, .level = 3, .crosses = false},
      {.a = 1, .b = 3, .level = 2, .crosses = true},
      {.a = 3, .b = 1, .level = 2, .crosses = true},
      {.a = 1, .b = 3, .level = 0, .crosses = false},
      {.a = 1, .b = 3, .level = 4, .crosses = false},
      {.a = -2, .b = 0, .level = -1, .crosses = true},
      {.a = 0, .b = 1e-30f, .level = 0, .crosses = true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CrossesLevel(c.a, c.b, c.level), c.crosses) << c.a << " " << c.b << " " << c.level;
  }
}

// On a field without crossings every line is only its move to the start and its label there.
TEST(DrawEquipotentialLines, StartHeightsAndLabels) {
  platform::SetDecimalSeparator(',');
  struct Case {
    double fa;
    std::string ed;
    std::vector<int> y0;
    std::vector<std::string> labels;
  };
  // Line k of n has the level k * Fa / (n + 1) and starts at y = 280 - trunc(90 * k / (n + 1)),
  // between row 4 at y 280 and row 7 at y 190. For n = 6 and k = 1 the offset is 12.86, cut to 12,
  // which gives 268; rounding the final height instead would give 267.
  const Case cases[] = {
      {18, "5", {265, 250, 235, 220, 205}, {"f=3  ", "f=6  ", "f=9  ", "f=12  ", "f=15  "}},
      {18, "1", {235}, {"f=9  "}},
      {10, "2", {250, 220}, {"f=3,33333333333333  ", "f=6,66666666666667  "}},
      {18, " 6", {268, 255, 242, 229, 216, 203}, {}},
      {18, "10", {272, 264, 256, 248, 240, 231, 223, 215, 207, 199}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ed);
    field::State state;  // all potentials 0: no level crosses an edge
    state.Fa = c.fa;
    RecordingCanvas canvas;
    DrawEquipotentialLines(state, kColours, WithLines(c.ed, kStraight), canvas);
    // Two operations for each line, move and label in turn, which the indexes 2k and 2k + 1 below
    // depend on.
    ASSERT_EQ(canvas.ops.size(), 2 * c.y0.size());
    for (std::size_t k = 0; k < c.y0.size(); ++k) {
      const Op& move = canvas.ops[2 * k];
      const Op& label = canvas.ops[2 * k + 1];
      EXPECT_EQ(move.kind, Op::Kind::MoveTo);
      EXPECT_EQ((Point{move.x1, move.y1}), (Point{50, c.y0[k]}));
      EXPECT_EQ(label.kind, Op::Kind::TextOut);
      EXPECT_EQ((Point{label.x1, label.y1}), (Point{50, c.y0[k]}));
      EXPECT_EQ(label.state.font.color, kTextColor);
      // An empty list means that the row checks only heights and colour, not the label texts.
      if (!c.labels.empty()) {
        EXPECT_EQ(label.text, c.labels[k]);
      }
    }
  }
}

TEST(DrawEquipotentialLines, StraightLineThroughOnePointPerColumn) {
  const field::State state = SolvedDefaults();
  RecordingCanvas canvas;
  canvas.SetPenColor(kLineColor);
  DrawEquipotentialLines(state, kColours, WithLines("5", kStraight), canvas);

  // The first line, level 3.
  const std::vector<Point> ends = LineEnds(canvas);
  // Has to stop the test when there are too few points, since the range built from begin() + 19
  // below would otherwise run past the end.
  ASSERT_GE(ends.size(), 19u);
  // The first piece ends at the start point itself, (50, 265), and the last in column 19 at x 590.
  // Since y grows downwards, the line sinks towards the lower bus in the middle columns.
  const std::vector<Point> expected = {{50, 265},  {80, 264},  {110, 265}, {140, 265}, {170, 265},
                                       {200, 265}, {230, 286}, {260, 306}, {290, 314}, {320, 318},
                                       {350, 318}, {380, 314}, {410, 305}, {440, 286}, {470, 265},
                                       {500, 265}, {530, 265}, {560, 265}, {590, 265}};
  EXPECT_EQ(std::vector<Point>(ends.begin(), ends.begin() + 19), expected);
  const Op label = canvas.OfKind(Op::Kind::TextOut).at(0);
  EXPECT_EQ(label.text, "f=3  ");
  // The label stands where the last drawn piece ended, not at the start of the line.
  EXPECT_EQ((Point{label.x1, label.y1}), (Point{590, 265}));

  // Every line: one point per column line, 19 pieces, in the pen colour it was given.
  ASSERT_EQ(ends.size(), 5 * 19u);
  for (const Op& op : canvas.OfKind(Op::Kind::LineTo)) {
    // Column lines lie at x = 20 + 30 * col, so a remainder would mean a point between two
    // columns.
    EXPECT_EQ((op.x2 - 20) % 30, 0) << op.x2;
    EXPECT_EQ(op.state.pen.color, kLineColor);
  }
  EXPECT_EQ(canvas.OfKind(Op::Kind::MoveTo).size(), 5u);
  EXPECT_EQ(canvas.State().font.color, kTextColor);
}

// A hand-made field, level 15 (Fa 30, one line): level through the left arm at y 235, a drop in
// column 6 that gives a positive slope, and a side-scan crossing on the edge 13.6 -> 16.4 of
// row 4, whose product form lands on exactly 15 pixels.
TEST(DrawEquipotentialLines, SmoothedLineTakesSideScanPoints) {
  field::State state = SteppedLeftArm();
  auto& p = state.Potential;
  // Columns 6 to 20 step from 10 to 20 between row 4 at y 280 and row 5 at y 250, so level 15
  // crosses halfway, at y 265. The two values set after the loop bend the line in columns 6 and 7.
  for (int c = 6; c <= 20; ++c) {
    for (int r = 1; r <= 4; ++r) p[r][c] = 10;
    for (int r = 5; r <= 10; ++r) p[r][c] = 20;
  }
  p[4][6] = 13.6f;
  // Along row 4 level 15 is (15 - 13.6) / 2.8 = 0.5 of the way from column 6 to 7, which puts the
  // side-scan point at x 200 + 15. From column 7 to 8 it is 1.4 / 6.4 of 30 pixels, cut to 6,
  // hence x 236.
  p[4][7] = 16.4f;

  RecordingCanvas canvas;
  DrawEquipotentialLines(state, kColours, WithLines("1", kSmoothed), canvas);
  const std::vector<Point> ends = LineEnds(canvas);
  // The slope at a point is that of the chord between its two neighbours. At (170, 235) these are
  // (140, 235) and (200, 273), giving 38/60; at (200, 273) they are (170, 235) and (215, 280),
  // giving 45/45 = 1.
  const std::vector<Point> head = {{50, 235},
                                   {80, 235},
                                   {110, 235},
                                   {140, 235},
                                   {170, 235},
                                   // 170 -> 200 smoothed with the slopes 38/60 and 1
                                   {177, 239},
                                   {185, 252},
                                   {192, 265},
                                   {200, 273},
                                   // 200 -> 215, the side-scan point of column 6 at x 200 + 15
                                   {207, 277},
                                   {215, 280},
                                   // 215 -> 230, then the side-scan point of column 7 at 230 + 6
                                   {222, 284},
                                   {230, 286},
                                   {236, 280},
                                   {242, 275},
                                   {248, 270},
                                   {254, 266},
                                   {260, 265},
                                   {290, 265}};
  ASSERT_GE(ends.size(), head.size());
  EXPECT_EQ(std::vector<Point>(ends.begin(), ends.begin() + head.size()), head);
  EXPECT_EQ(ends.back(), (Point{590, 265}));
  const Op label = canvas.OfKind(Op::Kind::TextOut).at(0);
  EXPECT_EQ(label.text, "f=15  ");
  EXPECT_EQ((Point{label.x1, label.y1}), (Point{590, 265}));

  // The same field in straight mode passes through the column lines only.
  RecordingCanvas straight;
  DrawEquipotentialLines(state, kColours, WithLines("1", kStraight), straight);
  for (const Point& end : LineEnds(straight)) EXPECT_EQ((end.x - 20) % 30, 0) << end.x;
}

// Level 15 runs through the left arm at y 235 and jumps to the top edge of column 6 (row 9),
// which makes the slope negative: no side scan from row 9, so the crossing on the edge of row 9
// from column 6 to 7 is never taken, and the line ends at the last drawn point.
TEST(DrawEquipotentialLines, NoSideScanFromRowNineWhileFalling) {
  field::State state = SteppedLeftArm();
  auto& p = state.Potential;
  // In column 6 the level lies between rows 9 and 10, at y 115. From column 7 on everything is 20,
  // so no vertical edge is crossed there and only the sideways edge could continue the line.
  for (int r = 1; r <= 9; ++r) p[r][6] = 10;
  p[10][6] = 20;
  for (int c = 7; c <= 20; ++c) {
    for (int r = 1; r <= 10; ++r) p[r][c] = 20;
  }

  RecordingCanvas canvas;
  DrawEquipotentialLines(state, kColours, WithLines("1", kSmoothed), canvas);
  // The crossing at (200, 115) is found but not drawn: a piece normally ends at the middle point
  // of the buffer, and no later point arrives to push this one through.
  EXPECT_EQ(LineEnds(canvas),
            (std::vector<Point>{{50, 235}, {80, 235}, {110, 235}, {140, 235}, {170, 235}}));
  const Op label = canvas.OfKind(Op::Kind::TextOut).at(0);
  EXPECT_EQ((Point{label.x1, label.y1}), (Point{170, 235}));
}

TEST(DrawSmoothSpan, SplitsIntoPiecesNarrowerThanTenPixels) {
  struct Case {
    int x1, y1, x2, y2;
    float s1, s2;
    std::vector<Point> ends;
  };
  // The expected joints fit repeated halving until a piece is narrower than ten: 30 becomes 15,
  // then 7.5, so four pieces, with joints at 7.5 and 22.5 cut to 7 and 22. A width of 9 is drawn
  // in one piece despite its steep slopes. A span that runs to the left has a negative width and
  // is likewise one straight piece.
  const Case cases[] = {
      // Slopes of the chord: every joint on the chord.
      {0, 0, 30, 30, 1, 1, {{7, 7}, {15, 15}, {22, 22}, {30, 30}}},
      // A bump: rising start, falling end.
      {100, 200, 130, 200, 1, -1, {{107, 207}, {115, 210}, {122, 207}, {130, 200}}},
      {100, 200, 109, 250, 5, -5, {{109, 250}}},
      {100, 200, 70, 180, 1, 1, {{70, 180}}},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    canvas.MoveTo(c.x1, c.y1);
    DrawSmoothSpan(canvas, c.x1, c.y1, c.x2, c.y2, c.s1, c.s2);
    EXPECT_EQ(LineEnds(canvas), c.ends) << c.x1 << " -> " << c.x2;
  }
}

TEST(AddContourPoint, DrawsThePieceAndShiftsTheBuffer) {
  struct Case {
    const char* name;
    bool straight;
    Point p1, p2, p3;
    // The slope at p1, left by the previous piece. The slope at p2 is the chord from p1 to p3, and
    // it becomes slope_out when it is computed.
    float slope_in;
    std::vector<Point> ends;
    float slope_out;
  };
  // Straight mode and a p2 in the column of p1 both keep the old slope. When p3 is back in p1's
  // column the chord would have no width, so the line goes directly to p3 and the slope also
  // stays. In the flat case the incoming 0.2 gives a straight piece, but the chord slope 120 / 60
  // = 2 is still carried to the next one.
  const Case cases[] = {
      {.name = "straight",
       .straight = true,
       .p1 = {0, 0},
       .p2 = {30, 30},
       .p3 = {60, 120},
       .slope_in = 0.5f,
       .ends = {{30, 30}},
       .slope_out = 0.5f},
      {.name = "same column as p1",
       .straight = false,
       .p1 = {50, 0},
       .p2 = {50, 30},
       .p3 = {80, 40},
       .slope_in = 0.5f,
       .ends = {{50, 30}},
       .slope_out = 0.5f},
      {.name = "p3 back in p1's column",
       .straight = false,
       .p1 = {80, 0},
       .p2 = {86, 30},
       .p3 = {80, 60},
       .slope_in = 0.5f,
       .ends = {{80, 60}},
       .slope_out = 0.5f},
      {.name = "flat slope: straight, steep one carried",
       .straight = false,
       .p1 = {0, 0},
       .p2 = {30, 30},
       .p3 = {60, 120},
       .slope_in = 0.2f,
       .ends = {{30, 30}},
       .slope_out = 2.0f},
      {.name = "smoothed",
       .straight = false,
       .p1 = {0, 0},
       .p2 = {30, 30},
       .p3 = {60, 60},
       .slope_in = 1.0f,
       .ends = {{7, 7}, {15, 15}, {22, 22}, {30, 30}},
       .slope_out = 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContourTrace trace{c.p1, c.p2, c.p3, 3, c.slope_in};
    RecordingCanvas canvas;
    // The piece starts at the current pen position, so the pen must already stand on p1.
    canvas.MoveTo(c.p1.x, c.p1.y);
    AddContourPoint(trace, c.straight, canvas);
    EXPECT_EQ(LineEnds(canvas), c.ends);
    EXPECT_EQ(trace.slope, c.slope_out);
    // The buffer moves on by one in every case, even where the piece was drawn to p3. The count
    // drops to 2, which leaves room for the next point.
    EXPECT_EQ(trace.p1, c.p2);
    EXPECT_EQ(trace.p2, c.p3);
    EXPECT_EQ(trace.count, 2);
  }
}

TEST(DrawEquipotentialLines, CountOfLines) {
  const field::State state = SolvedDefaults();
  // Zero and negative counts are accepted as numbers and give no lines, without an error.
  for (const char* ed : {"0", "-3"}) {
    RecordingCanvas canvas;
    DrawEquipotentialLines(state, kColours, WithLines(ed, kStraight), canvas);
    EXPECT_TRUE(canvas.ops.empty()) << ed;
  }

  // The three refused calls share this canvas, so the check that it is empty after them shows that
  // none drew anything before throwing.
  RecordingCanvas canvas;
  try {
    DrawEquipotentialLines(state, kColours, WithLines("x", kStraight), canvas);
    // FAIL returns from the test and does not throw, so the handler below cannot swallow it.
    FAIL() << "no error";
  } catch (const platform::ConvertError& e) {
    EXPECT_STREQ(e.what(), "'x' is not a valid integer value");
  }
  EXPECT_THROW(DrawEquipotentialLines(state, kColours, WithLines("", kStraight), canvas),
               platform::ConvertError);

  // A number past the limit is refused before anything is drawn; the limit itself is drawn.
  try {
    DrawEquipotentialLines(state, kColours, WithLines("1001", kStraight), canvas);
    FAIL() << "no error";
  } catch (const platform::Error& e) {
    EXPECT_STREQ(e.what(), "Число эквипотенциальных линий не может быть больше 1000");
  }
  EXPECT_TRUE(canvas.ops.empty());
  DrawEquipotentialLines(state, kColours, WithLines("1000", kStraight), canvas);
  // Each line writes exactly one label, so counting labels counts lines.
  EXPECT_EQ(canvas.OfKind(Op::Kind::TextOut).size(), 1000u);
}

}  // namespace
}  // namespace fieldlab::picture
