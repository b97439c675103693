// SPDX-License-Identifier: MIT
#include "platform/decimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "platform/bit_cast.h"

// Where the standard library has the floating-point to_chars and from_chars (libstdc++ on
// Linux, Windows and ARM64, not Emscripten's libc++), the program's texts are also compared
// with the library's over random values. Every Single's shortest text is compared once by
// tests/tools/decimal_exhaustive.cpp.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define FIELDLAB_STD_FLOAT_CHARCONV 1
#else
// With 0 the fixture at the end and its four random comparisons are left out of the build, and the
// fixed tables alone check the conversions.
#define FIELDLAB_STD_FLOAT_CHARCONV 0
#endif

namespace {

using fieldlab::platform::BitCast;
using fieldlab::platform::FixedText;
using fieldlab::platform::FromChars;
using fieldlab::platform::ShortestText;

// Results are compared by bit pattern because == on floats would accept -0 for 0 and would reject
// a NaN that was read back correctly.
std::uint32_t Bits(float v) {
  return BitCast<std::uint32_t>(v);
}

// The outcomes of a conversion that the tests tell apart, with names that can stand in a table
// row.
enum class Status { kOk, kRange, kInvalid };

// A value-initialised errc means success. An error other than result_out_of_range counts as
// kInvalid.
Status StatusOf(std::errc ec) {
  if (ec == std::errc()) return Status::kOk;
  return ec == std::errc::result_out_of_range ? Status::kRange : Status::kInvalid;
}

// The expected texts are what libstdc++'s std::to_chars writes on x86-64 Linux.
TEST(ShortestText, FewestDigitsInTheShorterNotationAndReadsBack) {
  // Inputs are given as bits, so no compiler's reading of a decimal literal comes between the
  // table and the value under test. The notation rule shows in the lengths: 10000 and 1e+04 both
  // take five characters and the tie goes to fixed, while 100000 takes six against five for 1e+05.
  // For 0x50000026 neighbouring Singles lie 1024 apart and the value is 2^33 + 38 * 1024 =
  // 8589973504, written in full.
  const struct {
    std::uint32_t bits;
    const char* text;
  } cases[] = {
      {0x00000000u, "0"},
      {0x80000000u, "-0"},
      {0x3f800000u, "1"},
      {0x40e00000u, "7"},
      {0x41480000u, "12.5"},
      {0xc0400000u, "-3"},
      {0x3dcccccdu, "0.1"},
      {0x3eaaaaabu, "0.33333334"},
      {0xaedbe6ffu, "-1e-10"},
      // Fixed up to the length of the scientific text, and on a tie.
      {0x461c4000u, "10000"},
      {0x47c35000u, "1e+05"},
      {0x47f12000u, "123456"},
      {0x49742400u, "1e+06"},
      {0x4b18967fu, "9999999"},
      {0x4b371b00u, "1.2e+07"},
      {0x38d1b717u, "1e-04"},
      {0x391d4952u, "0.00015"},
      {0x377ba882u, "1.5e-05"},
      // A whole number in fixed notation has all its own digits, not the shortest ones.
      {0x4b800000u, "16777216"},
      {0x4f800000u, "4294967296"},
      {0x50000026u, "8589973504"},
      {0x5037f707u, "12345678848"},
      // The ends of the range.
      {0x7f7fffffu, "3.4028235e+38"},
      {0x7e967699u, "1e+38"},
      {0x00800000u, "1.1754944e-38"},
      {0x00d9c7ddu, "2e-38"},
      {0x00000001u, "1e-45"},
      {0x00000003u, "4e-45"},
      {0x7f800000u, "inf"},
      {0xff800000u, "-inf"},
      {0x7fc00000u, "nan"},
      {0xffc00000u, "-nan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ShortestText(BitCast<float>(c.bits)), c.text);
    float back = 0;
    const std::string text = c.text;
    // The text has to lead back to the same Single, with every character used. This also covers
    // the infinities, both NaN signs and -0.
    const auto [ptr, ec] = FromChars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(ptr, text.data() + text.size());
    EXPECT_EQ(StatusOf(ec), Status::kOk);
    EXPECT_EQ(Bits(back), c.bits);
  }
}

TEST(FixedText, ExactValueRoundedTiesToEven) {
  // The double's exact binary value is rounded, not the decimal it was typed as. 0.03125 at four
  // places is exactly 312.5 units, a true tie, and goes to the even 312; 0.09375 is 937.5 units
  // and goes to 938. A negative value that rounds to zero keeps its sign, as in "-0.0000", and
  // places beyond the digits of a typical printout show the real expansion, as for 0.1 at 20
  // places.
  const struct {
    double value;
    int places;
    const char* text;
  } cases[] = {
      {0.03125, 4, "0.0312"},  // exact ties
      {0.09375, 4, "0.0938"},
      {2.5, 0, "2"},
      {3.5, 0, "4"},
      {0x1.0624dd2f1a9fcp-11, 3, "0.001"},  // 0.0005 lies a little above the tie
      {0x1.89374bc6a7efap-10, 3, "0.002"},  // 0.0015 a little below
      {0x1.3ffbe76c8b439p+3, 3, "9.999"},   // 9.9995 too
      {-0x1.4f8b588e368f1p-17, 4, "-0.0000"},
      {-0.0, 3, "-0.000"},
      {0x0.0000000000001p-1022, 3, "0.000"},
      {-0x1.f14d6a161e4f7p+2, 4, "-7.7703"},
      {0x1.d70a3d70a3d7fp-3, 3, "0.230"},
      {0x1.c12218377de66p+46, 3, "123456789012345.594"},
      {0x1.999999999999ap-4, 20, "0.10000000000000000555"},
      {0x1.5555555555555p-2, 30, "0.333333333333333314829616256247"},
      {0x1.99999ap-4, 30, "0.100000001490116119384765625000"},
      {0x1.0f0cf064dd592p+73, 2, "10000000000000000000000.00"},
      {0x1p+70, 1, "1180591620717411303424.0"},
      {INFINITY, 2, "inf"},
      {-INFINITY, 2, "-inf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FixedText(c.value, c.places), c.text);
  }
}

// What the report asks for: every decimal of a Single, so nothing is rounded.
TEST(FixedText, AllDecimalsOfASingleAreExact) {
  // The smallest Single is 2^-149. Each halving adds one decimal, so it needs exactly 149 places,
  // and a caller asking for 149 gets any finite Single without rounding.
  const std::string smallest = FixedText(0x1p-149, 149);  // 5^149 / 10^149
  // "0." and 149 decimals make 151 characters.
  EXPECT_EQ(smallest.size(), 151u);
  // The first 56 characters are "0.", 44 zeros and the ten leading digits; the check after this
  // one takes the last 20 digits, where a rounded or cut expansion would differ.
  EXPECT_EQ(smallest.substr(0, 56), "0.000000000000000000000000000000000000000000001401298464");
  EXPECT_EQ(smallest.substr(131), "63818836212158203125");
  const std::string largest = FixedText(0x1.fffffep+127, 149);
  // 39 digits before the point, the point itself and 149 decimals: 39 + 1 + 149 = 189.
  EXPECT_EQ(largest.size(), 189u);
  EXPECT_EQ(largest.substr(0, 40), "340282346638528859811704183484516925440.");
  // The largest Single is a whole number, so from index 40, just after the point, there may be
  // only zeros.
  EXPECT_EQ(largest.find_first_not_of('0', 40), std::string::npos);
}

TEST(FromChars, LongestNumberPrefixCorrectlyRounded) {
  // A syntax error uses no characters, but a number out of range is still consumed whole:
  // "1e99999999999x" stops at 13, before the x. An exponent without digits is left unread, so
  // "1e+" gives 1 and uses one character. At the top, 340282356779733661637539395458142568448 lies
  // halfway between the largest Single and 2^128 and is refused, while one less rounds down to the
  // largest. At the bottom the border is half of 2^-149, about 7.006e-46: 7e-46 would become zero
  // and is refused, 8e-46 becomes the smallest Single.
  const struct {
    const char* text;
    int used;
    Status status;
    std::uint32_t bits;  // 0x3fa00000 (1.25, what the value held before) when refused
  } cases[] = {
      {"12.5", 4, Status::kOk, 0x41480000u},
      {"-3", 2, Status::kOk, 0xc0400000u},
      {"1e-3", 4, Status::kOk, 0x3a83126fu},
      {".5", 2, Status::kOk, 0x3f000000u},
      {"5.", 2, Status::kOk, 0x40a00000u},
      {"-.5E1", 5, Status::kOk, 0xc0a00000u},
      {"00012", 5, Status::kOk, 0x41400000u},
      {"-0", 2, Status::kOk, 0x80000000u},
      {"0.1", 3, Status::kOk, 0x3dcccccdu},
      {"0.1000000000000000000000000000000000001", 39, Status::kOk, 0x3dcccccdu},
      {"0.000000000000000000000000000000000000000000000000000000000000001e60", 68, Status::kOk,
       0x3a83126fu},
      {"16777217", 8, Status::kOk, 0x4b800000u},  // halfway: to the even neighbour
      {"16777219", 8, Status::kOk, 0x4b800002u},
      // A prefix only.
      {"1e", 1, Status::kOk, 0x3f800000u},
      {"1e+", 1, Status::kOk, 0x3f800000u},
      {"1e-x", 1, Status::kOk, 0x3f800000u},
      {"0x10", 1, Status::kOk, 0x00000000u},
      {"1_000", 1, Status::kOk, 0x3f800000u},
      // No number.
      {"+1", 0, Status::kInvalid, 0x3fa00000u},
      {"", 0, Status::kInvalid, 0x3fa00000u},
      {"-", 0, Status::kInvalid, 0x3fa00000u},
      {".", 0, Status::kInvalid, 0x3fa00000u},
      {"e5", 0, Status::kInvalid, 0x3fa00000u},
      {" 1", 0, Status::kInvalid, 0x3fa00000u},
      // Infinities and NaNs, in any case.
      {"inf", 3, Status::kOk, 0x7f800000u},
      {"-Infinity", 9, Status::kOk, 0xff800000u},
      {"INFINITE", 3, Status::kOk, 0x7f800000u},
      {"infin", 3, Status::kOk, 0x7f800000u},
      {"nan", 3, Status::kOk, 0x7fc00000u},
      {"-nan", 4, Status::kOk, 0xffc00000u},
      {"NaN(abc_1)", 10, Status::kOk, 0x7fc00000u},
      {"nan(", 3, Status::kOk, 0x7fc00000u},
      {"nan(a b)", 3, Status::kOk, 0x7fc00000u},
      // Beyond the range, and non-zero values that round to zero.
      {"1e39", 4, Status::kRange, 0x3fa00000u},
      {"-1e39", 5, Status::kRange, 0x3fa00000u},
      {"3.4028236e38", 12, Status::kRange, 0x3fa00000u},
      {"3.4028235e38", 12, Status::kOk, 0x7f7fffffu},
      {"340282356779733661637539395458142568448", 39, Status::kRange, 0x3fa00000u},
      {"340282356779733661637539395458142568447", 39, Status::kOk, 0x7f7fffffu},
      {"1e-99999999999", 14, Status::kRange, 0x3fa00000u},
      {"1e99999999999x", 13, Status::kRange, 0x3fa00000u},
      {"7e-46", 5, Status::kRange, 0x3fa00000u},
      {"8e-46", 5, Status::kOk, 0x00000001u},
      {"1e-45", 5, Status::kOk, 0x00000001u},
      {"1.1754942e-38", 13, Status::kOk, 0x007fffffu},
      {"0e99999999999", 13, Status::kOk, 0x00000000u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = c.text;
    // No accepted row yields 1.25, so this start value shows whether a refused text left the
    // output alone.
    float value = 1.25f;
    const auto [ptr, ec] = FromChars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(ptr - text.data(), c.used);
    EXPECT_EQ(StatusOf(ec), c.status);
    EXPECT_EQ(Bits(value), c.bits);
  }
}

#if FIELDLAB_STD_FLOAT_CHARCONV
// Random bit patterns of every magnitude, and short decimals as they are typed.
class AgainstTheStandardLibrary : public ::testing::Test {
 protected:
  // The seed is fixed and googletest builds a new fixture for each test, so every test sees the
  // same sequence on each run, whichever other tests run before it.
  std::mt19937_64 random_{20250101};
};

TEST_F(AgainstTheStandardLibrary, ShortestTextAndItsReadingOfRandomSingles) {
  int differ = 0;
  for (int i = 0; i < (1 << 18); ++i) {
    // Keeps the low 32 bits, so zeros, subnormals, infinities and NaNs can all come up, not only
    // ordinary numbers.
    const auto bits = static_cast<std::uint32_t>(random_());
    const float value = BitCast<float>(bits);
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    const std::string expected(buffer, end);
    const std::string text = ShortestText(value);
    float mine = 0, theirs = 0;
    // Both readings are compared with each other rather than with the original bits, because the
    // text of a NaN does not carry its payload and could not restore it.
    const auto a = FromChars(text.data(), text.data() + text.size(), mine);
    const auto b = std::from_chars(buffer, end, theirs);
    if (text != expected || a.ptr != text.data() + text.size() || a.ec != b.ec ||
        Bits(mine) != Bits(theirs)) {
      // Reports the first ten differences in full and only counts the rest, so a systematic error
      // does not flood the log. The check after the loop still sees the total.
      if (++differ <= 10) ADD_FAILURE() << std::hex << bits << ": " << text << " vs " << expected;
    }
  }
  EXPECT_EQ(differ, 0);
}

TEST_F(AgainstTheStandardLibrary, FixedTextOfRandomDoubles) {
  int differ = 0;
  for (int i = 0; i < 200000; ++i) {
    double value = BitCast<double>(random_());
    // Random bits can form an infinity or a NaN, which have no digits to compare; the table above
    // covers the infinities.
    if (!std::isfinite(value)) continue;
    // Half of them of the readout's magnitudes, with its places.
    int places = static_cast<int>(random_() % 40);
    if (i % 2 == 0) {
      // Shifting by 11 leaves a 53-bit whole number, which a double holds exactly. Scaling by
      // 2^-80 to 2^9 then gives values below 2^62.
      value =
          std::ldexp(static_cast<double>(random_() >> 11), static_cast<int>(random_() % 90) - 80);
      places = 3 + static_cast<int>(random_() % 2);
    }
    // The largest double has 309 digits before the point; with a sign, the point and at most 39
    // places that is 350 characters, so the call cannot run out of room.
    char buffer[2000];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places).ptr;
    // The count goes up only after a mismatch, since && skips ++differ when the texts agree.
    if (FixedText(value, places) != std::string(buffer, end) && ++differ <= 10) {
      ADD_FAILURE() << std::hexfloat << value << " " << places << ": " << FixedText(value, places)
                    << " vs " << std::string(buffer, end);
    }
  }
  EXPECT_EQ(differ, 0);
}

TEST_F(AgainstTheStandardLibrary, FromCharsOfRandomTexts) {
  // Has the letters of inf, infinity and nan in both cases, the brackets and underscore of a NaN's
  // suffix, and x and a space, which have to end a number. The uses below subtract 1 from sizeof
  // so that the terminating null is never drawn.
  static constexpr char kAlphabet[] = "0123456789.eE+-infatyINFATY()_x ";
  int differ = 0;
  for (int i = 0; i < 300000; ++i) {
    std::string text;
    // One text in four is a random string of 0 to 11 characters, mostly malformed or empty. The
    // others are shaped like numbers, so that the digit and exponent handling is reached often.
    if (i % 4 == 0) {
      for (int k = static_cast<int>(random_() % 12); k > 0; --k)
        text += kAlphabet[random_() % (sizeof kAlphabet - 1)];
    } else {
      if (random_() % 3 == 0) text += '-';
      // Every fourth text has up to 59 digits, far more than a Single can hold, which exercises
      // the rounding of long inputs. The others stop at 11.
      const int digits = static_cast<int>(random_() % (i % 4 == 3 ? 60 : 12));
      // The range runs two past the last digit index, and a point at or beyond the digit count is
      // not written. With 5 digits the draw is 0 to 6: 0 gives ".ddddd", while 5 and 6 give a
      // whole number.
      const int point = static_cast<int>(random_() % static_cast<unsigned>(digits + 2));
      for (int k = 0; k < digits; ++k) {
        if (k == point) text += '.';
        text += static_cast<char>('0' + random_() % 10);
      }
      if (random_() % 2 != 0) {
        text += "eE"[random_() % 2];
        const auto sign = random_() % 3;
        if (sign != 0) text += sign == 1 ? '-' : '+';
        // Exponents reach 99, so values too large and too small for a Single both occur.
        text += std::to_string(random_() % 3 == 0 ? random_() % 100 : random_() % 50);
      }
    }
    // Both start from the same value, so for a refused text the comparison also shows that neither
    // reader changed its output.
    float mine = 1.25f, theirs = 1.25f;
    const auto a = FromChars(text.data(), text.data() + text.size(), mine);
    const auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
    if ((a.ptr != b.ptr || a.ec != b.ec || Bits(mine) != Bits(theirs)) && ++differ <= 10) {
      ADD_FAILURE() << "'" << text << "': " << std::hex << Bits(mine) << " vs " << Bits(theirs);
    }
  }
  EXPECT_EQ(differ, 0);
}

// The midpoints between neighbouring Singles, written out in full, decide the rounding.
TEST_F(AgainstTheStandardLibrary, FromCharsOfMidpoints) {
  int differ = 0;
  for (int i = 0; i < 20000; ++i) {
    // The mask clears the sign and the lowest exponent bit. The exponent can then not be all ones,
    // so the value is finite and not negative.
    const float below = BitCast<float>(static_cast<std::uint32_t>(random_()) & 0x7f7fffffu);
    const float above = std::nextafter(below, INFINITY);
    const double midpoint = (double{below} + double{above}) / 2;  // exact in a double
    char buffer[400];
    // A midpoint can have bits down to 2^-150, which takes 150 decimals. At 200 places the text is
    // therefore the exact midpoint and not a rounding of it.
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, midpoint, std::chars_format::fixed, 200).ptr;
    // The first text is the exact tie and must go to the even neighbour. The second, with 01
    // appended, is larger by a tiny amount and must go up, so a reader that ignores far digits
    // fails on it.
    for (const std::string& text : {std::string(buffer, end), std::string(buffer, end) + "01"}) {
      float mine = 0, theirs = 0;
      const auto a = FromChars(text.data(), text.data() + text.size(), mine);
      const auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
      if ((a.ptr != b.ptr || a.ec != b.ec || Bits(mine) != Bits(theirs)) && ++differ <= 10) {
        ADD_FAILURE() << text << ": " << std::hex << Bits(mine) << " vs " << Bits(theirs);
      }
    }
  }
  EXPECT_EQ(differ, 0);
}
#endif

}  // namespace
