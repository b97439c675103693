// SPDX-License-Identifier: MIT
#include "picture/point_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "field/domain.h"
#include "field/solver.h"
#include "field_fixtures.h"
#include "platform/numbers.h"
#include "recording_canvas.h"

namespace fieldlab::picture {
namespace {

using platform::TColor;
using testing::AllHeldAtZero;
using testing::Op;
using testing::RecordingCanvas;

class PointValues : public ::testing::Test {
 protected:
  // The accuracy texts such as "0,01" and the expected outputs are both written with a comma, so
  // the separator must be set before anything is parsed or drawn.
  void SetUp() override { platform::SetDecimalSeparator(','); }
};

// v is a float and fa a double, so a value shows its Single rounding once widened: 7.77f reads
// 7,76999998092651, not 7,77.
struct ValueCase {
  float v;
  double fa;
  const char* e1;
  const char* text;
  TColor color;
};

// One free node, (5, 2), so each case paints exactly one value.
TEST_F(PointValues, ValueTextAndColour) {
  // The text is cut to five characters, not rounded, so 10,1199998855591 gives 10,11. Up to Fa the
  // colour is v / Fa * 255 with the fraction dropped: 7.77 / 18 * 255 is 110.07, so 110. With a
  // negative Fa the quotient can pass 255: -20 is not above -18, and -20 / -18 * 255 gives 283.
  const ValueCase cases[] = {
      {7.77f, 18, "0,01", "7,769", 110},  // 7,76999998092651, cut
      {10.12f, 18, "0,01", "10,11", 143},
      {12345.678f, 18, "0,01", "12345", 255},  // above Fa: red
      {123456.7f, 18, "0,01", "12345", 255},
      {std::nextafter(18.0f, 19.0f), 18, "0,01", "18,00", 255},
      {18, 18, "0,01", "18", 255},
      {9, 18, "0,01", "9", 127},  // 127.5 truncated
      {0.005f, 18, "0,01", "0", 0},
      {0.5f, 18, "0,5", "0,5", 7},  // equal to the accuracy: written
      {0.01f, 18, "0,01", "0", 0},  // the accuracy is not rounded to Single, so it is larger
      {-2, 18, "0,01", "0", static_cast<TColor>(-28)},  // a negative number goes on unchanged
      {-20, -18, "-100", "-20", 283},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.text);
    field::State state = AllHeldAtZero();
    state.FixedPotential[5][2] = field::FreeNode;
    state.Potential[5][2] = c.v;
    state.Fa = c.fa;
    field::Controls controls = field::DefaultControls();
    controls.accuracy = c.e1;
    RecordingCanvas canvas;
    DrawNodeValues(state, controls, canvas);
    // Fatal on purpose, since the lines below read ops[0].
    ASSERT_EQ(canvas.ops.size(), 1u);
    EXPECT_EQ(canvas.ops[0].kind, Op::Kind::TextOut);
    // Columns and rows are 30 pixels apart: x is 21 + 30 * column and y is 401 - 30 * row, so row
    // 5, column 2 lands on (81, 251).
    EXPECT_EQ(canvas.ops[0].x1, 81);
    EXPECT_EQ(canvas.ops[0].y1, 251);
    EXPECT_EQ(canvas.ops[0].text, c.text);
    EXPECT_EQ(canvas.ops[0].state.font.color, c.color);
    EXPECT_EQ(canvas.State().font.color, c.color);  // not restored
  }
}

TEST_F(PointValues, ColourBeyondTheIntegerRangeIsInvalid) {
  field::State state = AllHeldAtZero();
  state.FixedPotential[5][2] = field::FreeNode;
  // This value is not above Fa, so the red branch is not taken and the division runs: -3e38 /
  // -1e-300 is 3e538, far too large for an integer colour. The error comes before the text is
  // drawn, which is why no operation is recorded.
  state.Potential[5][2] = -3e38f;
  state.Fa = -1e-300;
  RecordingCanvas canvas;
  try {
    DrawNodeValues(state, field::DefaultControls(), canvas);
    FAIL() << "no error";
  } catch (const platform::FloatError& e) {
    EXPECT_STREQ(e.what(), "Invalid floating point operation");
  }
  EXPECT_TRUE(canvas.ops.empty());
}

TEST_F(PointValues, ZeroBusStopsAtTheFirstValueNotAboveIt) {
  field::State state = AllHeldAtZero();
  state.FixedPotential[5][1] = field::FreeNode;  // 1 > Fa: red, no division
  state.FixedPotential[5][2] = field::FreeNode;  // 0: divides by Fa
  state.FixedPotential[5][3] = field::FreeNode;
  state.Potential[5][1] = 1;
  RecordingCanvas canvas;
  try {
    DrawNodeValues(state, field::DefaultControls(), canvas);
    FAIL() << "no error";
  } catch (const platform::FloatError& e) {
    EXPECT_STREQ(e.what(), "Floating point division by zero");
  }
  // Column 1 was painted before the error and stays recorded; column 2 raised it, so column 3 was
  // not reached.
  ASSERT_EQ(canvas.ops.size(), 1u);
  EXPECT_EQ(canvas.ops[0].text, "1");
  EXPECT_EQ(canvas.ops[0].state.font.color, platform::clRed);
}

TEST_F(PointValues, EightyFourNumbersWhateverIsFixed) {
  field::State state;
  field::ResetFixedNodes(state, "18");
  state.FixedPotential[5][2] = 3;  // a fixed node keeps its number
  RecordingCanvas canvas;
  // A colour unlike the one expected below, so the check on each operation shows that the drawing
  // sets its own font.
  canvas.SetFontColor(platform::clGreen);
  DrawPointNumbers(canvas);

  ASSERT_EQ(canvas.ops.size(), 84u);
  std::vector<int> numbers;
  for (const Op& op : canvas.ops) {
    EXPECT_EQ(op.kind, Op::Kind::TextOut);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(op.state.font, (platform::FontState{"Arial", 7, 16716960}));
    numbers.push_back(std::stoi(op.text));
  }
  // Rows from the bottom, each row left to right.
  EXPECT_EQ(canvas.ops.front().text, "11");
  // Numbers sit at x = 10 + 30 * column and y = 388 - 30 * row, so "11" is at row 2, column 7.
  // Painting goes along the rows, but the numbering climbs the columns: "1" and "2" share column
  // 2.
  EXPECT_EQ(std::make_pair(canvas.ops.front().x1, canvas.ops.front().y1), std::make_pair(220, 328));
  EXPECT_EQ(canvas.ops.back().text, "74");
  auto at = [&](const std::string& text) {
    for (const Op& op : canvas.ops) {
      if (op.text == text) return std::make_pair(op.x1, op.y1);
    }
    // A position no number has, so a missing text fails the comparison.
    return std::make_pair(-1, -1);
  };
  EXPECT_EQ(at("1"), std::make_pair(70, 238));    // row 5, column 2
  EXPECT_EQ(at("2"), std::make_pair(70, 208));    // row 6, column 2
  EXPECT_EQ(at("10"), std::make_pair(190, 208));  // row 6, column 6
  EXPECT_EQ(at("84"), std::make_pair(580, 208));  // row 6, column 19
  // With the count fixed at 84, matching 1 to 84 after sorting rules out both gaps and duplicates.
  std::sort(numbers.begin(), numbers.end());
  for (int n = 1; n <= 84; ++n) EXPECT_EQ(numbers[n - 1], n);
  // The font left behind is a fixed one in black, not the green set before the call.
  EXPECT_EQ(canvas.State().font, (platform::FontState{"MS Sans Serif", 8, platform::clBlack}));
}

TEST_F(PointValues, DefaultFieldShowsEightyEightValues) {
  field::State state = testing::SolvedField();
  const field::Controls controls = field::DefaultControls();
  RecordingCanvas canvas;
  DrawNodeValues(state, controls, canvas);

  ASSERT_EQ(canvas.ops.size(), 88u);
  // Looks up by exact position. The pointer refers into canvas.ops, so it must not be used after
  // the canvas is cleared or drawn on again.
  auto find = [&](int x, int y) -> const Op* {
    for (const Op& op : canvas.ops) {
      if (op.x1 == x && op.y1 == y) return &op;
    }
    return nullptr;
  };
  struct Shown {
    int x, y;
    const char* text;
    TColor color;
  };
  // The arm ends: a third and two thirds of the bus.
  for (const Shown& e : {Shown{51, 251, "6", 85}, Shown{51, 221, "12", 170},
                         Shown{621, 251, "6", 85}, Shown{621, 221, "12", 170}}) {
    // With a bus of 18, 6 / 18 * 255 is 85 and 12 / 18 * 255 is 170.
    const Op* op = find(e.x, e.y);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->text, e.text);
    EXPECT_EQ(op->state.font.color, e.color);
  }
  EXPECT_EQ(find(51, 281), nullptr);   // arm wall
  EXPECT_EQ(find(231, 371), nullptr);  // lower bus
  EXPECT_EQ(find(201, 131), nullptr);  // upper bus, column 6
  EXPECT_NE(find(201, 251), nullptr);  // column 6, row 5 is interior

  state.FixedPotential[3][9] = 5;  // a user node gets no value
  field::SolveField(state, controls);
  // Drops the first painting, so the count below covers the second one alone: 88 less the node
  // just fixed. Row 3, column 9 would have been at (291, 311).
  canvas.Clear();
  DrawNodeValues(state, controls, canvas);
  EXPECT_EQ(canvas.ops.size(), 87u);
  EXPECT_EQ(find(291, 311), nullptr);
}

}  // namespace
}  // namespace fieldlab::picture
