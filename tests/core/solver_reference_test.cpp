// SPDX-License-Identifier: MIT
// The solver against the plain relaxation: rows from the bottom up, columns from the left, the
// whole grid merged and kept before every sweep. Any reordering of the solver's updates that
// changed a single bit, a sweep count or the stop at the bound shows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "field/domain.h"
#include "field/solver.h"
#include "platform/bit_cast.h"
#include "platform/numbers.h"

namespace {

using namespace fieldlab;
using platform::Extended;
using platform::ToDouble;
using platform::ToSingle;

// The relaxation as written down, with no shortcut: returns the number of sweeps, or throws
// SolveError after kMaxSweeps.
int PlainSolve(field::State& s, const field::Controls& controls) {
  s.Fa = ToDouble(platform::StrToFloat(controls.bus_potential));
  const float accuracy = ToSingle(platform::StrToFloat(controls.accuracy));
  const Extended third = Extended(s.Fa) / 3;
  s.FaThird = ToDouble(third);
  s.FaTwoThirds = ToDouble(third * 2);

  field::Grid& prev = s.PrevPotential;
  for (int i = 1; i <= 6; ++i) {
    for (int c : {i, 14 + i}) {
      prev[6][c] = ToSingle(s.FaTwoThirds);
      prev[5][c] = ToSingle(s.FaThird);
      prev[7][c] = ToSingle(s.Fa);
      prev[4][c] = 0;
    }
  }
  for (int c = 6; c <= 15; ++c) {
    prev[10][c] = ToSingle(s.Fa);
    prev[1][c] = 0;
  }
  for (int r = 1; r <= 3; ++r) prev[r][6] = prev[r][15] = 0;
  for (int r = 8; r <= 10; ++r) prev[r][6] = prev[r][15] = ToSingle(s.Fa);
  const float step = ToSingle(Extended(s.Fa) / 9);
  for (int c = 7; c <= 14; ++c) {
    for (int r = 2; r <= 9; ++r) prev[r][c] = ToSingle(Extended(r - 1) * step);
  }

  field::Grid& p = s.Potential;
  const auto relaxed = [&](int r, int c) {
    return field::IsInterior(r, c) && field::IsFree(s.FixedPotential[r][c]);
  };
  for (int sweep = 1;; ++sweep) {
    for (int r = 1; r <= field::kRows; ++r) {
      for (int c = 1; c <= field::kColumns; ++c) {
        const float fixed = s.FixedPotential[r][c];
        p[r][c] = field::IsFree(fixed) ? prev[r][c] : fixed;
      }
    }
    prev = p;  // the grid before this sweep, the fixed nodes merged in
    for (int r = 2; r <= 9; ++r) {
      for (int c = 2; c <= 19; ++c) {
        if (!relaxed(r, c)) continue;
        const Extended sum = Extended(p[r - 1][c]) + p[r + 1][c] + p[r][c - 1] + p[r][c + 1];
        p[r][c] = static_cast<float>(sum / 4);
      }
    }
    bool converged = true;
    for (int r = 2; r <= 9 && converged; ++r) {
      for (int c = 2; c <= 19 && converged; ++c) {
        if (!relaxed(r, c)) continue;
        using std::fabs;
        const double change = static_cast<double>(fabs(Extended(p[r][c]) - prev[r][c]));
        if (change > accuracy) converged = false;
      }
    }
    if (converged) return sweep;
    if (sweep == field::kMaxSweeps) throw platform::SolveError("bound");
    prev = p;
  }
}

// A Single of any size and sign: a whole number, a value of the bus's order, or one drawn over
// the whole exponent range down to the denormals.
float RandomValue(std::mt19937& rng, double fa) {
  switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
    case 0:
      return static_cast<float>(std::uniform_int_distribution<int>(-20, 20)(rng));
    case 1:
      return static_cast<float>(fa * std::uniform_real_distribution<double>(-1, 1)(rng));
    case 2: {
      const std::uint32_t magnitude =
          std::uniform_int_distribution<std::uint32_t>(0, 0x7f7fffff)(rng);  // finite
      return platform::BitCast<float>(magnitude | (std::uint32_t(rng()) & 0x80000000u));
    }
    case 3:
      return std::ldexp(std::uniform_real_distribution<float>(-1, 1)(rng),
                        std::uniform_int_distribution<int>(-140, 127)(rng));
    case 4:
      return std::uniform_int_distribution<int>(0, 1)(rng) ? 0.0f : -0.0f;
    default:
      return static_cast<float>(fa);
  }
}

std::string RandomBus(std::mt19937& rng) {
  switch (std::uniform_int_distribution<int>(0, 4)(rng)) {
    case 0:
      return platform::IntToStr(std::uniform_int_distribution<int>(-100, 100)(rng));
    case 1:
      return platform::FloatToStr(std::uniform_real_distribution<double>(-1000, 1000)(rng));
    case 2:  // large, with room for fixed values around it in a Single
      return platform::FloatToStr(std::ldexp(std::uniform_real_distribution<double>(-1, 1)(rng),
                                             std::uniform_int_distribution<int>(20, 126)(rng)));
    case 3:  // tiny
      return platform::FloatToStr(std::ldexp(std::uniform_real_distribution<double>(-1, 1)(rng),
                                             std::uniform_int_distribution<int>(-140, -20)(rng)));
    default:
      return "18";
  }
}

// Mostly relative to the bus, down to below what a Single resolves, so that the solve takes
// from one to over a hundred sweeps; now and then zero, which may settle or cycle without end,
// or negative, which runs to the bound.
std::string RandomAccuracy(std::mt19937& rng, double fa) {
  const int pick = std::uniform_int_distribution<int>(0, 39)(rng);
  if (pick == 0) return "-1";
  if (pick <= 3) return "0";
  if (pick <= 6) return "0,01";
  const double scale = fa == 0 ? 1 : std::fabs(fa);
  return platform::FloatToStr(scale *
                              std::pow(10.0, std::uniform_real_distribution<double>(-9, 0)(rng)));
}

template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

TEST(SolverReferenceTest, RandomLayoutsGiveThePlainRelaxationBitForBit) {
  platform::SetDecimalSeparator(',');
  std::mt19937 rng(20260515);
  int bounded = 0;
  int longest = 0;
  for (int layout = 0; layout < 300; ++layout) {
    field::Controls controls = field::DefaultControls();
    controls.bus_potential = RandomBus(rng);
    field::State base;
    field::ResetFixedNodes(base, controls.bus_potential);
    const double fa = ToDouble(platform::StrToFloat(controls.bus_potential));
    controls.accuracy = RandomAccuracy(rng, fa);
    // Interior nodes fixed anywhere, and now and then a bus node freed or a wall or an outside
    // node fixed.
    const int fixed = std::uniform_int_distribution<int>(0, 40)(rng);
    for (int k = 0; k < fixed; ++k) {
      const int r = std::uniform_int_distribution<int>(2, 9)(rng);
      const int c = std::uniform_int_distribution<int>(2, 19)(rng);
      if (field::IsInterior(r, c)) base.FixedPotential[r][c] = RandomValue(rng, fa);
    }
    for (int k = std::uniform_int_distribution<int>(0, 3)(rng); k > 0; --k) {
      const int r = std::uniform_int_distribution<int>(1, field::kRows)(rng);
      const int c = std::uniform_int_distribution<int>(1, field::kColumns)(rng);
      base.FixedPotential[r][c] =
          std::uniform_int_distribution<int>(0, 1)(rng) ? field::FreeNode : RandomValue(rng, fa);
    }
    SCOPED_TRACE("layout " + std::to_string(layout) + ", fa1 " + controls.bus_potential + ", e1 " +
                 controls.accuracy);

    field::State solved = base;
    field::State plain = base;
    int sweeps = -1;
    int plain_sweeps = -1;
    try {
      sweeps = field::SolveField(solved, controls);
    } catch (const platform::SolveError&) {
      sweeps = 0;
    }
    try {
      plain_sweeps = PlainSolve(plain, controls);
    } catch (const platform::SolveError&) {
      plain_sweeps = 0;
    }
    ASSERT_EQ(sweeps, plain_sweeps);
    ASSERT_TRUE(SameBits(solved.Potential, plain.Potential));
    ASSERT_TRUE(SameBits(solved.PrevPotential, plain.PrevPotential));
    ASSERT_TRUE(SameBits(solved.Fa, plain.Fa));
    ASSERT_TRUE(SameBits(solved.FaThird, plain.FaThird));
    ASSERT_TRUE(SameBits(solved.FaTwoThirds, plain.FaTwoThirds));
    if (sweeps == 0) ++bounded;
    longest = std::max(longest, sweeps);
  }
  // The draw reached both the bound and long solves that stop on their own.
  EXPECT_GT(bounded, 0);
  EXPECT_GT(longest, 100);
}

}  // namespace
