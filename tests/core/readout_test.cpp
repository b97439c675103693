// SPDX-License-Identifier: MIT
#include "edit/readout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "field/geometry.h"
#include "field_fixtures.h"
#include "platform/numbers.h"

namespace fieldlab::edit {
namespace {

// Potential col² + row² on every node of the cross and 1e30 everywhere else, so that a slope
// read across the edge of the cross shows as an absurd field strength.
field::State SquaresOnTheCross() {
  field::State state = testing::FlatField(1e30f);
  for (int r = 1; r <= field::kRows; ++r) {
    for (int c = 1; c <= field::kColumns; ++c) {
      if ((c >= 6 && c <= 15) || (r >= 4 && r <= 7)) state.Potential[r][c] = float(c * c + r * r);
    }
  }
  return state;
}

struct PixelCase {
  const char* name;
  int x, y;
  int row, col;  // the node read
  const char* text;
};

TEST(ReadoutTest, NearestNodeOfTheCrossWithCentralAndOneSidedSlopes) {
  platform::SetDecimalSeparator(',');
  const field::State state = SquaresOnTheCross();
  // Central differences give col/5 across and row/5 up; one-sided ones at the rim of the cross
  // give the step to the inner neighbour over 10 mm.
  const PixelCase cases[] = {
      {"measuring point, central both ways", 320, 250, 5, 10,
       "точка 38: φ = 125,0000 В, E ≈ 2,236 В/мм"},
      {"nearest node within half a step", 334, 236, 5, 10,
       "точка 38: φ = 125,0000 В, E ≈ 2,236 В/мм"},
      {"last measuring point", 590, 220, 6, 19, "точка 84: φ = 397,0000 В, E ≈ 3,985 В/мм"},
      {"lower bus: one-sided up", 320, 370, 1, 10, "φ = 101,0000 В, E ≈ 2,022 В/мм"},
      {"corner of the upper bus and the right wall", 470, 100, 10, 15,
       "φ = 325,0000 В, E ≈ 3,467 В/мм"},
      {"corner of the bar's wall and the lower bus", 200, 370, 1, 6,
       "φ = 37,0000 В, E ≈ 1,334 В/мм"},
      {"right wall above the arm: one-sided across", 470, 160, 8, 15,
       "φ = 289,0000 В, E ≈ 3,312 В/мм"},
      {"arm end on the arm's lower wall", 50, 280, 4, 1, "φ = 17,0000 В, E ≈ 0,949 В/мм"},
      {"right arm end on its lower wall", 620, 280, 4, 20, "φ = 416,0000 В, E ≈ 4,002 В/мм"},
      {"arm end, halves to the even row", 36, 235, 6, 1, "φ = 37,0000 В, E ≈ 1,237 В/мм"},
      {"where arm wall meets bar wall: central", 200, 190, 7, 6, "φ = 85,0000 В, E ≈ 1,844 В/мм"},
      {"just below the lower bus", 320, 384, 1, 10, "φ = 101,0000 В, E ≈ 2,022 В/мм"},
  };
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<NodeReading> reading = ReadNode(state, c.x, c.y);
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->row, c.row);
    EXPECT_EQ(reading->col, c.col);
    EXPECT_EQ(reading->potential, state.Potential[c.row][c.col]);
    EXPECT_EQ(ReadoutText(*reading), c.text);
  }
}

TEST(ReadoutTest, NothingOffTheCross) {
  const field::State state = SquaresOnTheCross();
  const struct {
    const char* name;
    int x, y;
  } cases[] = {
      {"grid node outside the cross", 110, 130},
      {"halfway below the lower bus rounds to row 0", 320, 385},
      {"left of the arm end rounds to column 0", 35, 235},
      {"right of the right arm end", 636, 235},
      {"above the upper bus", 320, 84},
      {"the input band at the top", 100, 10},
      {"below the arms, beside the bar", 100, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ReadNode(state, c.x, c.y).has_value());
  }
}

TEST(ReadoutTest, StartUpFieldAndAFlatOne) {
  // The field of start-up: at the centre of the bar it runs almost straight up, 18 V over
  // nine steps of 10 mm and somewhat more where the arms draw it in.
  const field::State solved = testing::SolvedField();
  EXPECT_EQ(ReadoutText(*ReadNode(solved, 320, 250)), "точка 38: φ = 7,7703 В, E ≈ 0,230 В/мм");
  EXPECT_EQ(ReadoutText(*ReadNode(solved, 50, 235)), "φ = 12,0000 В, E ≈ 0,600 В/мм");
  // A flat field has no strength, at the rim as inside.
  const field::State flat = testing::FlatField(18);
  EXPECT_EQ(FieldStrength(flat, 5, 10), 0.0);
  EXPECT_EQ(FieldStrength(flat, 10, 15), 0.0);
}

// A plate at 9 V along row 5 over columns 8..12, on the start-up field: 6 V above the node read
// and 8 V below it. A difference across the plate (0.1 V/mm) would average its two sides.
TEST(ReadoutTest, AtAnElectrodeTheFieldIsTakenTowardsItsFreeSide) {
  field::State state = testing::SolvedField();
  for (int c = 8; c <= 12; ++c) state.FixedPotential[5][c] = state.Potential[5][c] = 9;
  state.Potential[6][10] = 6;
  state.Potential[4][10] = 8;
  state.Potential[6][12] = 7.5f;
  state.Potential[4][12] = 7.5f;
  state.Potential[5][13] = 8.5f;
  const struct {
    const char* name;
    int row, col;
    double strength;
  } cases[] = {
      // Along the plate nothing changes; across it the stronger side, 3 V over 10 mm.
      {"inside the plate: the stronger of its two sides", 5, 10, 0.3},
      // Both sides alike (1.5 V); across the end the one free neighbour, 0.5 V to the right.
      {"the plate's end: its free neighbour", 5, 12, std::hypot(0.05, 0.15)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(FieldStrength(state, c.row, c.col), c.strength, 1e-12);
  }
  // A free node beside the plate keeps its central differences.
  const double across = (double{state.Potential[6][11]} - state.Potential[6][9]) / 20;
  const double up = (double{state.Potential[7][10]} - state.Potential[5][10]) / 20;
  EXPECT_EQ(FieldStrength(state, 6, 10), std::sqrt(across * across + up * up));
}

TEST(ReadoutTest, TextRoundsFromTheExactValueWithTheProgramsSeparator) {
  const struct {
    const char* name;
    char separator;
    NodeReading reading;
    const char* text;
  } cases[] = {
      {"a measuring point with its number",
       ',',
       {5, 10, 38, 7.4467f, 0.061},
       "точка 38: φ = 7,4467 В, E ≈ 0,061 В/мм"},
      {"period separator",
       '.',
       {5, 10, 38, 7.4467f, 0.061},
       "точка 38: φ = 7.4467 В, E ≈ 0.061 В/мм"},
      {"Single shown to four places",
       ',',
       {1, 10, {}, 5.99996376f, 0.5996},
       "φ = 6,0000 В, E ≈ 0,600 В/мм"},
      {"exact half of the last place: to even",
       ',',
       {1, 10, {}, 0.03125f, 0.0625},
       "φ = 0,0312 В, E ≈ 0,062 В/мм"},
      {"a zero shows no sign", ',', {1, 10, {}, -0.0f, 0}, "φ = 0,0000 В, E ≈ 0,000 В/мм"},
      {"tiny values with their significant digits",
       ',',
       {1, 10, {}, -0.00004f, 0.0004},
       "φ = -0,00004000 В, E ≈ 0,000400 В/мм"},
      {"tinier still", ',', {1, 10, {}, 3.2e-7f, 1e-6}, "φ = 0,0000003200 В, E ≈ 0,00000100 В/мм"},
      // The Single nearest 0.0001 lies below it; 0.0005 as a double lies above.
      {"at the thresholds", ',', {1, 10, {}, 0.0001f, 0.0005}, "φ = 0,0001000 В, E ≈ 0,001 В/мм"},
      {"negative", ',', {1, 10, {}, -1.5f, 2.25}, "φ = -1,5000 В, E ≈ 2,250 В/мм"},
      {"huge values as FloatToStr writes them",
       ',',
       {10, 10, {}, 1e16f, 3e20},
       "φ = 1,00000002725642E16 В, E ≈ 3E20 В/мм"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::SetDecimalSeparator(c.separator);
    EXPECT_EQ(ReadoutText(c.reading), c.text);
  }
  platform::SetDecimalSeparator(',');
}

}  // namespace
}  // namespace fieldlab::edit
