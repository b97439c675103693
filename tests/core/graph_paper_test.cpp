// SPDX-License-Identifier: MIT
#include "picture/graph_paper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field_fixtures.h"
#include "recording_canvas.h"

namespace fieldlab::picture {
namespace {

using testing::Op;
using testing::RecordingCanvas;

constexpr platform::TColor kInherited = 0x00ABCDEF;

// A dot (its box) and its label, as drawn.
struct Mark {
  int x1, y1, x2, y2;
  int text_x, text_y;
  std::string label;
  platform::TColor pen;
  friend bool operator==(const Mark&, const Mark&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Mark& m) {
    return os << "(" << m.x1 << "," << m.y1 << "," << m.x2 << "," << m.y2 << ") '" << m.label
              << "' at (" << m.text_x << "," << m.text_y << ") pen " << m.pen;
  }
};

// Every dot is followed by its label.
std::vector<Mark> Marks(const RecordingCanvas& canvas) {
  std::vector<Mark> marks;
  for (std::size_t i = 0; i < canvas.ops.size(); ++i) {
    const Op& op = canvas.ops[i];
    if (op.kind != Op::Kind::Ellipse) continue;
    EXPECT_LT(i + 1, canvas.ops.size());
    const Op& text = canvas.ops[i + 1];
    EXPECT_EQ(text.kind, Op::Kind::TextOut);
    marks.push_back({op.x1, op.y1, op.x2, op.y2, text.x1, text.y1, text.text, op.state.pen.color});
  }
  return marks;
}

constexpr field::Colours kColours{.LevelColors = {1, 2, 3, 4, 5}};

TEST(DrawGraphPaperOffsets, DefaultsMarkColumnOneAndNeverColumnTwenty) {
  const field::State state = testing::SolvedField();

  RecordingCanvas canvas;
  canvas.SetFontColor(kInherited);
  DrawGraphPaperOffsets(state, kColours, canvas);

  // Column 1 (x 50) holds 0, 6, 12, 18 in rows 4..7.
  std::vector<Mark> column1;
  std::vector<Mark> column20;
  for (const Mark& m : Marks(canvas)) {
    if (m.x1 == 49) column1.push_back(m);
    if (m.x1 == 619) column20.push_back(m);
  }
  const std::vector<Mark> expected = {
      {49, 264, 52, 267, 52, 267, "5", 1}, {49, 249, 52, 252, 52, 252, "0", 2},
      {49, 234, 52, 237, 52, 237, "5", 3}, {49, 219, 52, 222, 52, 222, "0", 4},
      {49, 204, 52, 207, 52, 207, "5", 5},
  };
  EXPECT_EQ(column1, expected);
  // Column 20 gets no marks of its own; the one dot there ends the horizontal edge of row 5
  // from column 19 (level 6 on the node of column 20, offset 30).
  EXPECT_EQ(column20, (std::vector<Mark>{{619, 249, 622, 252, 622, 252, "10", 2}}));

  // The labels are in the font colour found on entry, at 7 pt; the size goes back to 8.
  for (const Op& op : canvas.OfKind(Op::Kind::TextOut)) {
    EXPECT_EQ(op.state.font.color, kInherited);
    EXPECT_EQ(op.state.font.size, 7);
  }
  EXPECT_EQ(canvas.State().font.size, 8);
  EXPECT_EQ(canvas.State().font.color, kInherited);
}

// One node (5, 10) set apart from a flat field: only level 3 (Fa 18) or level 15 crosses, on the
// four edges of that node. The quotient is formed divisor first, which decides the whole part.
TEST(DrawGraphPaperOffsets, OffsetsOnTheEdgesOfOneNode) {
  struct Case {
    float flat, node;
    std::vector<Mark> marks;
  };
  const Case cases[] = {
      // Level 3 equal to the upper or right node: exactly 30 with 6 ...
      {3,
       6,
       {{319, 279, 322, 282, 322, 282, "0", 1},
        {289, 249, 292, 252, 292, 252, "0", 1},
        {319, 219, 322, 222, 322, 222, "10", 1},
        {349, 249, 352, 252, 352, 252, "10", 1}}},
      // ... and one unit of the last place below 30 with 4.
      {3,
       4,
       {{319, 279, 322, 282, 322, 282, "0", 1},
        {289, 249, 292, 252, 292, 252, "0", 1},
        {319, 220, 322, 223, 322, 223, "9", 1},
        {348, 249, 351, 252, 351, 252, "9", 1}}},
      // Level 15 halfway between 13.6 and 16.4: 14 both ways, where the product form gives 15.
      {13.6f,
       16.4f,
       {{319, 265, 322, 268, 322, 268, "4", 5},
        {303, 249, 306, 252, 306, 252, "4", 5},
        {319, 235, 322, 238, 322, 238, "4", 5},
        {333, 249, 336, 252, 336, 252, "4", 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    field::State state = testing::FlatField(c.flat);
    state.Fa = 18;
    state.Potential[5][10] = c.node;
    RecordingCanvas canvas;
    DrawGraphPaperOffsets(state, kColours, canvas);
    EXPECT_EQ(Marks(canvas), c.marks);
  }
}

TEST(DrawGraphPaperOffsets, ZeroBusMarksNothing) {
  field::State state;  // Fa 0, every potential 0
  RecordingCanvas canvas;
  DrawGraphPaperOffsets(state, kColours, canvas);
  EXPECT_TRUE(canvas.ops.empty());
  EXPECT_EQ(canvas.State().font.size, 8);
}

}  // namespace
}  // namespace fieldlab::picture
