// SPDX-License-Identifier: MIT
// The double forms of the relaxation's mean and change against the Extended ones, at the edges
// of the window and over random draws.
#include "field/relaxation.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <random>

namespace {

using namespace fieldlab::field;

constexpr float kOneBelowOne = 0x1.fffffep-1f;  // exponent field 126
constexpr float kSmallest = 0x1p-149f;          // the smallest denormal

std::uint32_t Bits(float v) {
  std::uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}
std::uint64_t Bits(double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}

bool Holds(std::initializer_list<float> values) {
  DoubleWindow window;
  for (float v : values) window.Take(v);
  return window.Holds();
}

struct MeanCase {
  const char* what;
  float below, above, left, right;
  bool holds;
  float extended;  // the mean as written
  float in_double;
};

TEST(RelaxationTest, MeanAtTheEdgesOfTheWindow) {
  const MeanCase cases[] = {
      // Spread 27 (fields 126 and 99): the last sum needs all 53 bits, and its lowest one
      // lifts the mean off a tie.
      {"spread 27", 0x1.000002p-28f, 0x1.f8p-23f, kOneBelowOne, kOneBelowOne, true, 0x1.000002p-1f,
       0x1.000002p-1f},
      // Spread 28 (fields 126 and 98): the last sum needs 54 bits; double rounds it onto the
      // tie, which Single then rounds down.
      {"spread 28", 0x1.000002p-29f, 0x1.fcp-23f, kOneBelowOne, kOneBelowOne, false, 0x1.000002p-1f,
       0x1p-1f},
      {"zeros leave the window as it is", 0.0f, -0.0f, kOneBelowOne, 0x1.000002p-28f, true,
       0x1.fffffep-3f, 0x1.fffffep-3f},
      {"mixed signs onto a tie, to even", 5, -1, 0x1p-22f, 0, true, 1, 1},
      {"mixed signs above a tie", -5, 1, -0x1.8p-22f, 0, true, -0x1.000002p+0f, -0x1.000002p+0f},
      {"mixed signs, spread 27", 0.75f, -0x1.000002p-26f, 3, -0x1.2p-20f, true, 0x1.dffff6p-1f,
       0x1.dffff6p-1f},
      {"cancels to +0", 1, -1, 0.5f, -0.5f, true, 0.0f, 0.0f},
      {"-0 four times", -0.0f, -0.0f, -0.0f, -0.0f, true, -0.0f, -0.0f},
      {"-0 and one +0", -0.0f, -0.0f, -0.0f, 0.0f, true, 0.0f, 0.0f},
      {"-0 + -0 then cancelling", -0.0f, -0.0f, 1, -1, true, 0.0f, 0.0f},
      {"cancelling then -0", -1, 1, -0.0f, -0.0f, true, 0.0f, 0.0f},
      {"denormals, rounded up", kSmallest, kSmallest, kSmallest, 0, true, kSmallest, kSmallest},
      {"denormals onto a tie, to even zero", kSmallest, kSmallest, 0, 0, true, 0.0f, 0.0f},
      {"a negative denormal underflows to -0", -kSmallest, -0.0f, -0.0f, -0.0f, true, -0.0f, -0.0f},
      {"the smallest normal with denormals", 0x1p-126f, 0x1p-126f, 0x1p-126f, 3 * kSmallest, true,
       0x1.800004p-127f, 0x1.800004p-127f},
      {"a denormal beside a normal", 1, kSmallest, 0, 0, false, 0.25f, 0.25f},
      {"the largest, whose sum overflows a Single", FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX, true,
       FLT_MAX, FLT_MAX},
      {"the largest, one negative", FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, true, 0x1.fffffep+126f,
       0x1.fffffep+126f},
      {"the largest negative, with field 231", -FLT_MAX, -FLT_MAX, -FLT_MAX, 0x1p104f, true,
       -0x1.7ffffep+127f, -0x1.7ffffep+127f},
  };
  for (const MeanCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Holds({c.below, c.above, c.left, c.right}), c.holds);
    EXPECT_EQ(Bits(ExtendedMean(c.below, c.above, c.left, c.right)), Bits(c.extended));
    EXPECT_EQ(Bits(DoubleMean(c.below, c.above, c.left, c.right)), Bits(c.in_double));
  }
}

// The window is a spread, not a place: the two edge cases above at every scale where all four
// stay normal, and negated.
TEST(RelaxationTest, MeanAtTheEdgesOfTheWindowAtEveryScale) {
  const float inside[4] = {0x1.000002p-28f, 0x1.f8p-23f, kOneBelowOne, kOneBelowOne};
  const float outside[4] = {0x1.000002p-29f, 0x1.fcp-23f, kOneBelowOne, kOneBelowOne};
  for (int scale = -97; scale <= 128; ++scale) {
    for (float sign : {1.0f, -1.0f}) {
      SCOPED_TRACE(testing::Message() << "2^" << scale << " times " << sign);
      float in[4], out[4];
      for (int i = 0; i < 4; ++i) {
        in[i] = sign * std::ldexp(inside[i], scale);
        out[i] = sign * std::ldexp(outside[i], scale);
      }
      EXPECT_TRUE(Holds({in[0], in[1], in[2], in[3]}));
      EXPECT_EQ(Bits(DoubleMean(in[0], in[1], in[2], in[3])),
                Bits(ExtendedMean(in[0], in[1], in[2], in[3])));
      EXPECT_FALSE(Holds({out[0], out[1], out[2], out[3]}));
      EXPECT_NE(Bits(DoubleMean(out[0], out[1], out[2], out[3])),
                Bits(ExtendedMean(out[0], out[1], out[2], out[3])));
    }
  }
}

struct ChangeCase {
  const char* what;
  float after, before;
  bool holds;
  double extended;
  double in_double;
};

TEST(RelaxationTest, ChangeAtTheEdgesOfTheWindow) {
  const ChangeCase cases[] = {
      {"spread 27", kOneBelowOne, -0x1.000002p-28f, true, 0x1.fffffe2000004p-1,
       0x1.fffffe2000004p-1},
      {"spread 27, the other way", -0x1.000002p-28f, kOneBelowOne, true, 0x1.fffffe2000004p-1,
       0x1.fffffe2000004p-1},
      // Exact in Extended up to a spread of 39; far beyond, Extended rounds onto a tie of
      // double, which then goes to even, while double rounds the exact value up.
      {"spread 53", 1, -0x1.001p-53f, false, 1, 0x1.0000000000001p+0},
      {"no change", kOneBelowOne, kOneBelowOne, true, 0, 0},
      {"+0 and -0", 0.0f, -0.0f, true, 0, 0},
      {"-0 and -0", -0.0f, -0.0f, true, 0, 0},
      {"denormals", kSmallest, -kSmallest, true, 0x1p-148, 0x1p-148},
      {"the largest, beyond a Single", FLT_MAX, -FLT_MAX, true, 0x1.fffffep+128, 0x1.fffffep+128},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Holds({c.after, c.before}), c.holds);
    EXPECT_EQ(Bits(ExtendedChange(c.after, c.before)), Bits(c.extended));
    EXPECT_EQ(Bits(DoubleChange(c.after, c.before)), Bits(c.in_double));
  }
}

TEST(RelaxationTest, InfinitiesAndNaNsNeverFallInAWindow) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  for (float special : {kInfinity, -kInfinity, kNaN}) {
    EXPECT_FALSE(Holds({special})) << special;
    EXPECT_FALSE(Holds({special, FLT_MAX, FLT_MAX, FLT_MAX})) << special;  // fields 255, 254
    EXPECT_FALSE(Holds({special, 0.0f})) << special;
  }
  EXPECT_TRUE(Holds({}));
  EXPECT_TRUE(Holds({0.0f, -0.0f}));
}

// A Single whose exponent field lies in [low, low + 27], often at either end; a few zeros and,
// with low 0, denormals.
float DrawInWindow(std::mt19937& rng, int low) {
  const std::uint32_t pick = rng();
  if (pick % 16 == 0) return pick & 16 ? 0.0f : -0.0f;
  int field = low + static_cast<int>((pick >> 8) % 28);
  if (pick % 4 == 1) field = low;
  if (pick % 4 == 2) field = low + 27;
  std::uint32_t fraction = rng() & 0x7fffff;
  if (pick % 8 == 3) fraction = 0x7fffff;  // the widest sums
  const std::uint32_t sign = rng() & 0x80000000u;
  const std::uint32_t u = sign | static_cast<std::uint32_t>(field) << 23 | fraction;
  float v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

// Any finite Single.
float DrawAny(std::mt19937& rng) {
  for (;;) {
    const std::uint32_t u = rng();
    if (((u >> 23) & 0xff) == 0xff) continue;
    float v;
    std::memcpy(&v, &u, sizeof v);
    return v;
  }
}

TEST(RelaxationTest, RandomValuesInAWindowGiveTheExtendedBits) {
  std::mt19937 rng(20260601);
  int in_window = 0;
  constexpr int kDraws = 1 << 19;
  for (int i = 0; i < kDraws; ++i) {
    // Windows anywhere from the denormals to the largest Singles; every eighth draw from
    // anywhere at all, where the window seldom holds.
    const int low = static_cast<int>(rng() % (254 - 27 + 1));
    float v[4];
    for (float& x : v) x = i % 8 == 0 ? DrawAny(rng) : DrawInWindow(rng, low);
    const bool holds = Holds({v[0], v[1], v[2], v[3]});
    in_window += holds;
    if (holds) {
      ASSERT_EQ(Bits(DoubleMean(v[0], v[1], v[2], v[3])),
                Bits(ExtendedMean(v[0], v[1], v[2], v[3])))
          << std::hexfloat << v[0] << " " << v[1] << " " << v[2] << " " << v[3];
    }
    if (Holds({v[0], v[1]})) {
      ASSERT_EQ(Bits(DoubleChange(v[0], v[1])), Bits(ExtendedChange(v[0], v[1])))
          << std::hexfloat << v[0] << " " << v[1];
    }
  }
  // Draws in a window all held, apart from powers of two at its bottom, which count one lower.
  EXPECT_GT(in_window, kDraws / 2);
}

}  // namespace
