// SPDX-License-Identifier: MIT
#include "field/solver.h"

#include <gtest/gtest.h>

#include "field/domain.h"
#include "platform/numbers.h"

namespace {

using namespace fieldlab;

// Runs SolveField on small hand-made cases and checks the sweep count it returns, the potentials
// it leaves in the state and the errors it throws. A test changes the texts in controls or the
// nodes in FixedPotential, solves, then reads Potential. The bus value enters twice, through
// ResetFixedNodes and through the solve, so a test that solves for another bus resets the fixed
// nodes too.
class SolverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetDecimalSeparator(',');
    field::ResetFixedNodes(state, controls.bus_potential);
  }
  field::State state;
  field::Controls controls = field::DefaultControls();  // "18", "0,01"
};

TEST_F(SolverTest, DefaultsSettleAfterFifteenSweeps) {
  EXPECT_EQ(field::SolveField(state, controls), 15);
  const field::Grid& p = state.Potential;
  EXPECT_EQ(p[5][2], 5.9999637603759765625f);
  EXPECT_EQ(p[6][2], 11.99922847747802734375f);
  EXPECT_EQ(p[2][7], 0.7442843914031982421875f);
  EXPECT_EQ(p[5][15], 6.202949047088623046875f);
  EXPECT_EQ(state.Fa, 18);
  EXPECT_EQ(state.FaThird, 6);
  EXPECT_EQ(state.FaTwoThirds, 12);
  for (int c : {1, 2, 5, 16, 20}) {
    EXPECT_EQ(p[4][c], 0) << c;
    EXPECT_EQ(p[7][c], 18) << c;
  }
  EXPECT_EQ(p[5][1], 6);
  EXPECT_EQ(p[6][20], 12);
  EXPECT_EQ(p[2][3], 0);   // outside
  EXPECT_EQ(p[9][18], 0);  // outside
  EXPECT_EQ(p[10][10], 18);
  EXPECT_EQ(p[1][10], 0);

  // A copy, since p refers to the grid the second solve overwrites. Equal results show that a
  // solve builds its start anew instead of going on from the last one.
  const field::Grid first = p;
  EXPECT_EQ(field::SolveField(state, controls), 15);
  EXPECT_EQ(state.Potential, first);
}

TEST_F(SolverTest, FixedInteriorNodeKeepsItsValue) {
  state.FixedPotential[5][10] = -3.5f;
  field::SolveField(state, controls);
  EXPECT_EQ(state.Potential[5][10], -3.5f);
  EXPECT_LT(state.Potential[5][11], state.Potential[5][12]);
}

// Rows 1 and 10 lie outside the relaxed interior, so a freed node there is not averaged: it keeps
// its start value, 0 or 18, the same as when it was fixed.
TEST_F(SolverTest, FreedBusNodeKeepsItsBusValue) {
  field::SolveField(state, controls);
  const field::Grid bound = state.Potential;
  state.FixedPotential[10][9] = field::FreeNode;
  state.FixedPotential[1][9] = field::FreeNode;
  field::SolveField(state, controls);
  EXPECT_EQ(state.Potential, bound);
}

TEST_F(SolverTest, LargeAccuracyStopsAfterOneSweep) {
  // Start values and their means stay within 0 to 18, so no change can exceed 1000.
  controls.accuracy = "1000";
  EXPECT_EQ(field::SolveField(state, controls), 1);
}

TEST_F(SolverTest, ZeroBusGivesAllZeroFieldAfterOneSweep) {
  controls.bus_potential = "0";
  field::ResetFixedNodes(state, controls.bus_potential);
  // Accuracy 0 suffices here: the solve goes on while a change is greater than the accuracy, and 0
  // > 0 is false.
  for (const char* accuracy : {"0", "0,01"}) {
    controls.accuracy = accuracy;
    EXPECT_EQ(field::SolveField(state, controls), 1) << accuracy;
    EXPECT_EQ(state.Potential, field::Grid{}) << accuracy;
  }
}

// With no free interior node there is no change to compare, so the sweep counts as converged. A
// single free node would fail the test even when unchanged, as 0 > -1.
TEST_F(SolverTest, AllInteriorFixedEndsAfterOneSweepEvenWithNegativeAccuracy) {
  for (int r = 2; r <= 9; ++r) {
    for (int c = 2; c <= 19; ++c) {
      if (field::IsInterior(r, c)) state.FixedPotential[r][c] = 1;
    }
  }
  controls.accuracy = "-1";
  EXPECT_EQ(field::SolveField(state, controls), 1);
}

TEST_F(SolverTest, ConversionErrors) {
  controls.accuracy = "abc";
  // Differs from the 18 of SetUp, so that Fa shows how far the call got.
  controls.bus_potential = "20";
  try {
    field::SolveField(state, controls);
    FAIL();
  } catch (const platform::ConvertError& e) {
    EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
  }
  EXPECT_EQ(state.Fa, 20);  // fa1 was taken before e1 failed
  EXPECT_EQ(state.Potential, field::Grid{});

  controls.bus_potential = "";
  EXPECT_THROW(field::SolveField(state, controls), platform::ConvertError);
  // Reads as a number but is above the largest Single, about 3.4e38, hence the other error type.
  controls.bus_potential = "1e39";
  controls.accuracy = "0,01";
  EXPECT_THROW(field::SolveField(state, controls), platform::FloatError);  // into the Singles
  controls.bus_potential = "18";
  controls.accuracy = "1e39";
  EXPECT_THROW(field::SolveField(state, controls), platform::FloatError);  // accuracy
}

TEST_F(SolverTest, ZeroAccuracySettlesWhereSinglePrecisionStops) {
  controls.accuracy = "0";
  const int sweeps = field::SolveField(state, controls);
  EXPECT_GT(sweeps, 15);
  EXPECT_LT(sweeps, field::kMaxSweeps);
}

TEST_F(SolverTest, NeverEndingSolveIsStoppedWithAMessage) {
  for (const char* accuracy : {"-1", "-0,5"}) {
    controls.accuracy = accuracy;
    try {
      field::SolveField(state, controls);
      FAIL() << accuracy;
    } catch (const platform::SolveError& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string("Поле не удалось рассчитать: после 10000 итераций потенциалы всё ещё "
                            "меняются больше, чем на точность e = ") +
                    accuracy + ". Задайте точность e больше нуля, например 0,01");
    }
  }
  controls.accuracy = "0,01";
  EXPECT_EQ(field::SolveField(state, controls), 15);  // and the next solve is normal again
}

// With every value of the start within a DoubleWindow (field/relaxation.h), the software type's
// solve starts in double. Here the first sweep makes a mean that widens the window beyond what
// double can sum, and a node beside it then needs the exact sum: in double it would come out a
// Single lower.
TEST_F(SolverTest, MeansGoOnInExtendedOnceTheWindowIsLeft) {
  controls.bus_potential = "0";
  field::ResetFixedNodes(state, controls.bus_potential);
  auto& fixed = state.FixedPotential;
  fixed[3][10] = 0x1.000002p-27f;  // below (4, 10), whose mean is then a quarter of it
  fixed[4][9] = 0x1.000002p-26f;
  fixed[4][11] = -0x1.000002p-26f;
  fixed[6][10] = 0x1.fcp-23f;  // around (5, 10), with (4, 10) below
  fixed[5][9] = 0x1.fffffep-1f;
  fixed[5][11] = 0x1.fffffep-1f;
  const field::Grid& p = state.Potential;

  controls.accuracy = "1000";
  EXPECT_EQ(field::SolveField(state, controls), 1);
  EXPECT_EQ(p[4][10], 0x1.000002p-29f);
  // The sum is 2 + 2^-23 + 2^-52, its last term coming from (4, 10), computed just before. A
  // quarter of it lies barely above the midpoint between two Singles and rounds up; double drops
  // the 2^-52, and the tie goes to the even 0x1p-1.
  EXPECT_EQ(p[5][10], 0x1.000002p-1f);  // 0x1p-1 in double

  // Now the two free nodes feed each other until they settle near 0.1333 and 0.5333.
  controls.accuracy = "0,01";
  EXPECT_EQ(field::SolveField(state, controls), 7);
  EXPECT_EQ(p[4][10], 0x1.111112p-3f);  // 0x1.11111p-3 when the whole solve is in double
  EXPECT_EQ(p[5][10], 0x1.111112p-1f);
}

}  // namespace
