// SPDX-License-Identifier: MIT
#include "field/domain.h"

#include <gtest/gtest.h>

#include "platform/numbers.h"

namespace {

using namespace fieldlab;
using field::FreeNode;

TEST(DomainTest, PointNumber) {
  // Columns 2 to 6 hold two interior nodes each, columns 7 to 14 eight, columns 15 to 19 two: 10 +
  // 64 + 10 = 84. Outside the interior the count simply runs on, so (1, 7) gives 10, the same as
  // the interior node (6, 6). A number alone does not prove that a node is interior; columns 0 and
  // 20 give none.
  struct Case {
    int row, col;
    std::optional<int> number;
  } cases[] = {
      {5, 2, 1},   {6, 2, 2},   {6, 6, 10},  {2, 7, 11},  {9, 14, 74},          {5, 15, 75},
      {6, 19, 84}, {5, 1, -1},  {6, 1, 0},   {1, 7, 10},  {9, 3, 7},            {5, 20, {}},
      {5, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(field::PointNumber(c.row, c.col), c.number) << c.row << "," << c.col;
  }
  // The interior nodes are numbered 1..84 in report order: by column, then bottom-up.
  int expected = 1;
  for (int c = 2; c <= 19; ++c) {
    for (int r = 2; r <= 9; ++r) {
      if (field::IsInterior(r, c)) {
        EXPECT_EQ(field::PointNumber(r, c), expected++);
      }
    }
  }
  EXPECT_EQ(expected, 85);
}

TEST(DomainTest, PixelsRoundToTheNearestNodeHalvesToEven) {
  // A node lies at x = 20 + 30 * col and y = 400 - 30 * row. Pixel 65 is 1.5 columns and 95 is
  // 2.5, and both go to 2. The result is not clamped: y 500 gives row -3.
  struct Case {
    int pixel, node;
  } columns[] = {{35, 0}, {36, 1}, {64, 1}, {65, 2}, {95, 2}, {50, 1}, {620, 20}, {604, 19}},
    rows[] = {{385, 0}, {384, 1}, {235, 6}, {265, 4}, {370, 1}, {100, 10}, {500, -3}};
  for (const Case& c : columns) EXPECT_EQ(field::PixelToCol(c.pixel), c.node) << c.pixel;
  for (const Case& c : rows) EXPECT_EQ(field::PixelToRow(c.pixel), c.node) << c.pixel;
  EXPECT_EQ(field::NodeX(1), 50);
  EXPECT_EQ(field::NodeY(1), 370);
  EXPECT_EQ(field::NodeX(20), 620);
  EXPECT_EQ(field::NodeY(10), 100);
}

TEST(DomainTest, ResetFixedNodesHoldsOnlyTheBuses) {
  platform::SetDecimalSeparator(',');
  field::State state;
  state.FixedPotential[5][3] = 7;  // a user's node
  field::ResetFixedNodes(state, "18");
  int lower = 0, upper = 0, free = 0;
  for (int r = 1; r <= 10; ++r) {
    for (int c = 1; c <= 20; ++c) {
      const float v = state.FixedPotential[r][c];
      if (v == 0) ++lower;
      else if (v == 18) ++upper;
      else if (v == FreeNode) ++free;
    }
  }
  // 16 + 16 + 168 = 200, the whole 10 by 20 grid, so no node holds another value and the user's 7
  // is gone.
  EXPECT_EQ(lower, 16);
  EXPECT_EQ(upper, 16);
  EXPECT_EQ(free, 168);
  for (int c = 0; c <= 20; ++c) {
    EXPECT_EQ(state.FixedPotential[0][c], 0);
    EXPECT_EQ(state.FixedPotential[11][c], 0);
  }
  EXPECT_EQ(state.FixedPotential[3][6], 0);
  EXPECT_EQ(state.FixedPotential[7][15], 18);
  const field::Grid first = state.FixedPotential;
  field::ResetFixedNodes(state, "18");
  EXPECT_EQ(state.FixedPotential, first);
  EXPECT_EQ(state.Fa, 0);  // the reset never touches the bus potential of the last solve
}

TEST(DomainTest, ResetFixedNodesStopsAtTheFirstFailingConversion) {
  field::State state;
  field::ResetFixedNodes(state, "18");
  state.FixedPotential[5][3] = 7;
  EXPECT_THROW(field::ResetFixedNodes(state, "abc"), platform::ConvertError);
  // The grid is freed and the first lower bus node written before the text is converted. A failed
  // reset therefore does not restore the earlier nodes: the 7 is lost and only (1, 6) is held.
  for (int r = 1; r <= 10; ++r) {
    for (int c = 1; c <= 20; ++c) {
      EXPECT_EQ(state.FixedPotential[r][c], r == 1 && c == 6 ? 0.0f : FreeNode) << r << "," << c;
    }
  }
  field::State overflow;
  // The text is a valid number but too large for a Single, so the error is of another type, at the
  // same stage of the reset.
  EXPECT_THROW(field::ResetFixedNodes(overflow, "1e39"), platform::FloatError);
  EXPECT_EQ(overflow.FixedPotential[1][6], 0);
  EXPECT_EQ(overflow.FixedPotential[10][6], FreeNode);
}

TEST(DomainTest, MinusOneOnTheUpperBusMeansFree) {
  field::State state;
  field::ResetFixedNodes(state, "-1");
  // The typed potential equals the marker for a free node, so the upper bus is no longer held,
  // while the lower one stays at 0.
  EXPECT_TRUE(field::IsFree(state.FixedPotential[10][8]));
  EXPECT_EQ(state.FixedPotential[1][8], 0);
}

}  // namespace
