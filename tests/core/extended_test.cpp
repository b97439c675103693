// SPDX-License-Identifier: MIT
#include "platform/extended.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "extended_literal.h"

namespace {

using namespace fieldlab::platform;
using fieldlab::testing::operator""_x;

// Checks narrowing stores, division, truncation and rounding: good inputs by their exact result,
// bad ones by the FloatError they raise. The helper runs a callable that must throw, records a
// normal return as a failure, and compares both the kind and the text of the error. An exception
// of another type is not caught here, so it fails the test that called it.
template <typename F>
void ExpectFloatError(F f, FloatError::Kind kind, const char* text) {
  try {
    f();
    ADD_FAILURE() << "no error, expected " << text;
  } catch (const FloatError& e) {
    EXPECT_EQ(e.kind(), kind);
    EXPECT_STREQ(e.what(), text);
  }
}

TEST(ExtendedTest, StoresAreChecked) {
  EXPECT_EQ(ToSingle(1e38_x), 1e38f);
  EXPECT_EQ(ToSingle(1e-50_x), 0.0f);  // underflow passes silently
  EXPECT_EQ(ToDouble(1e300_x), 1e300);
  ExpectFloatError([] { ToSingle(1e39_x); }, FloatError::Kind::Overflow, "Floating point overflow");
  ExpectFloatError([] { ToSingle(-1e39_x); }, FloatError::Kind::Overflow,
                   "Floating point overflow");
  ExpectFloatError([] { ToDouble(1e400_x); }, FloatError::Kind::Overflow,
                   "Floating point overflow");
}

TEST(ExtendedTest, DivisionAndTruncation) {
  EXPECT_EQ(Divide(255, 18), Extended(255) / 18);
  ExpectFloatError([] { Divide(255, 0); }, FloatError::Kind::DivisionByZero,
                   "Floating point division by zero");
  ExpectFloatError([] { Divide(0, 0); }, FloatError::Kind::Invalid,
                   "Invalid floating point operation");
  EXPECT_EQ(Trunc(-0.998_x), 0);
  EXPECT_EQ(Trunc(127.5), 127);
  // The 64-bit range is lopsided: -2^63 is INT64_MIN and fits, while 2^63 is one more than
  // INT64_MAX and must raise.
  EXPECT_EQ(Trunc(-0x1p63), INT64_MIN);
  ExpectFloatError([] { Trunc(0x1p63); }, FloatError::Kind::Invalid,
                   "Invalid floating point operation");
  ExpectFloatError([] { Trunc(NAN); }, FloatError::Kind::Invalid,
                   "Invalid floating point operation");
}

TEST(ExtendedTest, RoundHalvesToEven) {
  struct Case {
    Extended v;
    // The ties 0.5 and 2.5 go down and 1.5 goes up, each to its even neighbour; 0.4999 and 2.6 are
    // no ties and go to the nearest integer.
    std::int64_t rounded;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {0.4999_x, 0}, {2.6_x, 3}};
  for (const Case& c : cases) EXPECT_EQ(Round(c.v), c.rounded) << static_cast<double>(c.v);
}

TEST(ErrorsTest, ErrorBoxAddsOneFullStop) {
  EXPECT_EQ(ErrorBoxText("Floating point overflow"), "Floating point overflow.");
  EXPECT_EQ(ErrorBoxText("Уже с точкой."), "Уже с точкой.");
}

}  // namespace
