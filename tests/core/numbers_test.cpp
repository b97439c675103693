// SPDX-License-Identifier: MIT
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "extended_literal.h"

namespace {

using namespace fieldlab::platform;
using fieldlab::testing::operator""_x;

// Every text must be refused with the message of its kind ("floating point", "integer").
template <typename Convert>
void ExpectRefused(Convert convert, std::initializer_list<std::string> texts, const char* kind) {
  for (const std::string& text : texts) {
    try {
      // Getting past this call means the text was accepted. The failure that follows is not fatal,
      // so the remaining texts are still tried.
      convert(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const ConvertError& e) {
      // The message quotes the input as given, blanks included. Since the right side is a
      // std::string, characters are compared, not pointers.
      EXPECT_EQ(e.what(), "'" + text + "' is not a valid " + kind + " value");
    }
  }
}

class NumbersTest : public ::testing::Test {
 protected:
  // The separator is a setting that outlives the fixture object, so it is also put back
  // afterwards; otherwise the '.' set in one test would reach later code that expects a comma.
  void SetUp() override { SetDecimalSeparator(','); }
  void TearDown() override { SetDecimalSeparator(','); }
};

TEST_F(NumbersTest, StrToFloatAcceptsTheGrammar) {
  struct Case {
    const char* text;
    Extended value;
  } cases[] = {
      {"18", 18},  {"0,01", 0.01_x}, {"  -3,5  ", -3.5}, {"+2", 2},       {"5,", 5},
      {",5", 0.5}, {"1e39", 1e39_x}, {"1E-3", 0.001_x},  {"2,5e+2", 250}, {"1e400", 1e400_x},
      {"-0", 0},   {"007", 7},       {"1e-99999", 0},  // too small to hold is zero
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrToFloat(c.text), c.value) << c.text;
  }
  // Zero and minus zero compare equal, so the table above cannot tell them apart and the sign is
  // read separately.
  EXPECT_TRUE(SignBit(StrToFloat("-0e50")));
  EXPECT_TRUE(SignBit(StrToFloat("-0,0")));
  // Correctly rounded in the extended format.
  EXPECT_EQ(StrToFloat("0,1"), 0.1_x);
  EXPECT_EQ(StrToFloat("5,99996376037598"), 5.99996376037598_x);
}

TEST_F(NumbersTest, StrToFloatRejectsEverythingElse) {
  ExpectRefused(StrToFloat,
                {"",   " ",   "-",   "+",   "1a",      "a1",   "1,2,3", "1.5", ",",   "e5",
                 "1e", "1e+", "1 2", "--1", "1e99999", "0x10", "inf",   "nan", "\t1", "１"},
                "floating point");
}

TEST_F(NumbersTest, StrToFloatOutsideTheNormalRange) {
  // Below the normal range: the correctly rounded denormal or zero, whatever the exponent says.
  EXPECT_EQ(StrToFloat("3,6451995318824746025E-4951"),
            FromSoft(SoftExtended::FromBits(0, 1)));  // the smallest denormal
  // Just under the smallest normal value, about 3.3621031431120935E-4932, so it is held as a
  // denormal and must still give back its 15 digits.
  EXPECT_EQ(FloatToStr(StrToFloat("3,36210314311209E-4932")), "3,36210314311209E-4932");
  EXPECT_EQ(StrToFloat("0," + std::string(5000, '0') + "1"), 0);
  EXPECT_TRUE(SignBit(StrToFloat("-1e-99999")));
  // Beyond the largest value, even with a negative exponent.
  const std::string huge = "1" + std::string(5000, '0') + "e-1";
  // 1e5000 times 0.1 is 1e4999, still beyond the format's largest value of about 1.19e4932, so the
  // negative exponent does not save it.
  try {
    StrToFloat(huge);
    ADD_FAILURE() << "accepted 1e4999";
  } catch (const ConvertError& e) {
    EXPECT_EQ(e.what(), "'" + huge + "' is not a valid floating point value");
  }
}

TEST_F(NumbersTest, DecimalSeparatorFollowsTheSetting) {
  SetDecimalSeparator('.');
  EXPECT_EQ(StrToFloat("1.5"), 1.5);
  EXPECT_THROW(StrToFloat("1,5"), ConvertError);
  EXPECT_EQ(FloatToStr(1.5), "1.5");
}

TEST_F(NumbersTest, StrToInt) {
  EXPECT_EQ(StrToInt("5"), 5);
  EXPECT_EQ(StrToInt(" -3 "), -3);
  EXPECT_EQ(StrToInt("+0"), 0);
  EXPECT_EQ(StrToInt("2147483647"), 2147483647);
  // 2147483648 does not fit a 32-bit int, so the smallest value is written as a subtraction of two
  // numbers that do.
  EXPECT_EQ(StrToInt("-2147483648"), -2147483647 - 1);
  ExpectRefused(
      StrToInt,
      {"", "x", "1,5", "5a", "2147483648", "-2147483649", "-", "1e3", "99999999999999999999"},
      "integer");
}

// Values are rounded to 15 significant digits with trailing zeros dropped: 20/3 ends in 7. The
// form depends on the size: 0.0001 is still written out while 0.00009 becomes 9E-5, and 15 digits
// before the separator fit while 1e15 turns scientific.
TEST_F(NumbersTest, FloatToStr) {
  struct Case {
    Extended value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {18, "18"},
      {-3.5, "-3,5"},
      {5.9999637603759765625, "5,99996376037598"},  // a Single widened
      {7.77f, "7,76999998092651"},
      {10.12f, "10,1199998855591"},
      {Extended(10) / 3, "3,33333333333333"},
      {Extended(20) / 3, "6,66666666666667"},
      {0.0001_x, "0,0001"},
      {0.00009_x, "9E-5"},
      {0.000123456_x, "0,000123456"},
      {1.5e-7_x, "1,5E-7"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1E15"},
      {Extended(9999999999999999), "1E16"},  // rounds up to 16 digits: scientific
      {Extended(123456789012345678), "1,23456789012346E17"},
      {-1e39_x, "-1E39"},
      {static_cast<float>(FLT_MAX), "3,40282346638529E38"},
      {0.01f, "0,00999999977648258"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FloatToStr(c.value), c.text) << static_cast<double>(c.value);
  }
}

TEST(IntToStrTest, PlainDecimal) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-84), "-84");
  EXPECT_EQ(IntToStr(16716960), "16716960");
}

}  // namespace
