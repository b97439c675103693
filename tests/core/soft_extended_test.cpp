// SPDX-License-Identifier: MIT
#include "platform/soft_extended.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#if defined(__GLIBC__)
#include <locale.h>
#include <stdlib.h>
#endif
#if defined(FIELDLAB_TEST_WITH_MPFR)
#include <mpfr.h>
#endif

// Where long double is the x87 format itself, every result is compared with the hardware's;
// glibc adds its sinl, cosl, strtold and to_chars. Everywhere, each sweep's results must also
// hash to the digest recorded on x86-64 Linux, where those comparisons hold: so an ARM or a
// Windows build proves that it computes the very same bits.
#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
#define FIELDLAB_X87 1
#else
// Where long double is another type, such as a 53-bit double or a 113-bit quad, the hardware
// comparisons compile out. The tables of expected bits and the digests still run there.
#define FIELDLAB_X87 0
#endif
#if FIELDLAB_X87 && defined(__GLIBC__)
// Both conditions are needed: sinl, cosl and strtold_l work on the same 64-bit significand only
// where long double is the x87 format, and the references they give are glibc's.
#define FIELDLAB_GLIBC_X87 1
#else
// Another C library on the same processor may round sinl or cosl differently in the last place, so
// it does not serve as a reference.
#define FIELDLAB_GLIBC_X87 0
#endif

namespace {

using fieldlab::platform::BitCast;
using fieldlab::platform::FormatScientific;
using fieldlab::platform::ParseDecimal;
using fieldlab::platform::SoftExtended;

// The format stores its leading significand bit explicitly, as bit 63. A normal number has it set,
// a denormal has it clear, and the odd encodings tested below break that rule.
constexpr std::uint64_t kInt = std::uint64_t{1} << 63;

// The sign is bit 15 of the first argument and the biased exponent the 15 bits below it. The value
// is significand * 2^(exponent - 0x3fff - 63), so Bits(0x4000, 0xa000000000000000) is 1.25 * 2 =
// 2.5.
SoftExtended Bits(std::uint16_t sign_exponent, std::uint64_t significand) {
  return SoftExtended::FromBits(sign_exponent, significand);
}

// Hexadecimal without padding, in the order that Bits takes its arguments: 1 prints as
// 3fff:8000000000000000 and +0 as 0:0. A failure message can thus be pasted back into a test case.
std::string Show(SoftExtended v) {
  std::ostringstream out;
  out << std::hex << v.SignExponent() << ':' << v.Significand();
  return out.str();
}

// The same bits, not merely the same value: NaN payloads and the sign of zero count.
::testing::AssertionResult Same(SoftExtended expected, SoftExtended actual) {
  if (expected.SignExponent() == actual.SignExponent() &&
      expected.Significand() == actual.Significand()) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << Show(actual) << ", expected " << Show(expected);
}

#if FIELDLAB_X87
// Builds the hardware value from its bytes: the significand in bytes 0 to 7, sign and exponent in
// bytes 8 and 9, as the little-endian x87 layout has them. Copying bytes rather than converting
// lets signalling NaNs and unnormals reach the hardware operation with their bits intact.
long double Hard(SoftExtended v) {
  long double h = 0;
  const std::uint64_t significand = v.Significand();
  const std::uint16_t sign_exponent = v.SignExponent();
  std::memcpy(&h, &significand, 8);
  std::memcpy(reinterpret_cast<unsigned char*>(&h) + 8, &sign_exponent, 2);
  return h;
}

// The inverse of Hard. A long double takes up 12 or 16 bytes but only ten carry the value. The
// rest is padding with unspecified content, so comparing or hashing whole objects would give
// random differences.
SoftExtended Soft(long double h) {
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;
  std::memcpy(&significand, &h, 8);
  std::memcpy(&sign_exponent, reinterpret_cast<const unsigned char*>(&h) + 8, 2);
  return Bits(sign_exponent, significand);
}
#endif

// FNV-1a over every result of a sweep, and the first few differences from the hardware.
class Sweep {
 public:
  // Each value is hashed as eight bytes, lowest first, taken by shifting and not from memory, so
  // the digest does not depend on the host's byte order. Narrower results are widened first and
  // still go through eight rounds.
  void Record(std::uint64_t bits) {
    for (int i = 0; i < 8; ++i, bits >>= 8) digest_ = (digest_ ^ (bits & 0xff)) * 0x100000001b3u;
  }
  // The order, significand before exponent, is part of every recorded digest. Swapping the two
  // calls would change them all without any change in the arithmetic.
  void Record(SoftExtended v) {
    Record(v.Significand());
    Record(v.SignExponent());
  }
  // The cast to unsigned char keeps a character above 127 from being sign-extended where char is
  // signed, which would make the digest depend on the platform. Each character then goes in as a
  // full 64-bit word.
  void Record(const std::string& text) {
    for (char c : text) Record(static_cast<unsigned char>(c));
  }
  // All differences are counted but only the first five are described, so a fault that hits every
  // operand still gives a readable message with the true total.
  void Differs(const std::string& what) {
    if (++differences_ <= 5) report_ += what + "\n";
  }
  // Compares bits through Same, since == would call any two NaNs different and the two zeros
  // equal.
  void Expect(SoftExtended hardware, SoftExtended soft, const std::string& what) {
    if (!Same(hardware, soft)) Differs(what + ": " + Show(soft) + ", hardware " + Show(hardware));
  }
  std::uint64_t digest() const { return digest_; }
  // Empty when nothing differed. The tests compare it with "", so on failure gtest prints the
  // whole report as the actual value.
  std::string differences() const {
    return differences_ == 0 ? "" : std::to_string(differences_) + " differ, e.g.\n" + report_;
  }

 private:
  // The standard starting value of 64-bit FNV-1a. It belongs with the multiplier in Record, and
  // changing either one invalidates every recorded digest.
  std::uint64_t digest_ = 0xcbf29ce484222325u;
  int differences_ = 0;
  std::string report_;
};

// Operands of the kinds the program meets: floats and doubles of every magnitude (and their
// NaNs and infinities), sums and quotients of them, and extended values up to the limits of
// the format, denormals included. Raw generator output only, one draw per statement, so every
// platform and compiler gets the same operands.
class Operands {
 public:
  // Each sweep passes its own fixed seed, so its operands do not depend on which other tests ran
  // or in what order.
  explicit Operands(std::uint64_t seed) : rng_(seed) {}

  // Callers reduce this with % rather than use a standard distribution: the C++ standard fixes the
  // output of mt19937_64 but leaves the algorithms of the distributions to each library.
  std::uint64_t Raw() { return rng_(); }
  // Uniform over bit patterns, not over values: every exponent is equally likely, and one pattern
  // in 256 is an infinity or a NaN.
  float Float() { return BitCast<float>(static_cast<std::uint32_t>(rng_())); }
  double Double() { return BitCast<double>(rng_()); }
  // A float of the program's magnitudes, about 1e-45 to 1e38 and 0, of either sign.
  float ProgramFloat() {
    // Infinities and NaNs become 0 rather than being drawn again, so the call uses up exactly one
    // draw whatever comes out.
    const float f = Float();
    return std::isfinite(f) ? f : 0.0f;
  }
  // Biased exponent in [lo, hi]; 0 makes a denormal.
  SoftExtended Extended(int lo, int hi) {
    // Requires lo <= hi. Extended(0, 70) takes the draw modulo 71 and gives exponents 0 to 70,
    // both ends included.
    const int exponent = lo + static_cast<int>(rng_() % static_cast<std::uint64_t>(hi - lo + 1));
    const std::uint64_t sign = rng_() & 0x8000;
    std::uint64_t significand = rng_();
    // For a denormal the shift by 0 to 63 places gives significands of every length, and clearing
    // the integer bit avoids a pseudo-denormal; the result may also be zero. Otherwise the integer
    // bit is set, so no unnormal comes out. The shift costs one more draw, in the denormal case
    // alone.
    significand = exponent == 0 ? (significand >> rng_() % 64) & ~kInt : significand | kInt;
    return Bits(static_cast<std::uint16_t>(sign | exponent), significand);
  }
  // The table's size and order decide which entry a draw selects. Adding or moving an entry
  // therefore changes the operands, and with them the digest, of each sweep that calls Any.
  SoftExtended Special() { return kSpecials[rng_() % std::size(kSpecials)]; }
  SoftExtended Any() {
    // Eight kinds with equal chances. The cases use up different numbers of draws, which is
    // harmless as long as the same raw output leads to the same case on every platform.
    switch (rng_() % 8) {
      case 0:
        return Float();
      case 1:
        return Double();
      // The four floats are drawn in a loop because C++ does not fix the order in which the
      // operands of + are evaluated. Starting the sum with a SoftExtended makes each addition an
      // extended one, where p[0] + p[1] alone would be rounded to float.
      case 2: {
        float p[4];
        for (float& v : p) v = ProgramFloat();
        return SoftExtended(p[0]) + p[1] + p[2] + p[3];
      }
      // Stops at 0x7ffe, the largest finite exponent. With 0x7fff the random significand would
      // nearly always make a NaN; those come from the float, double and special cases.
      case 3:
        return Extended(0, 0x7ffe);
      // Two such operands lie up to 140 binades apart, so their sums range from full overlap to an
      // addend too small to change the result.
      case 4:
        return Extended(0x3fff - 70, 0x3fff + 70);
      case 5:
        return Extended(0, 70);  // denormal results and operands
      case 6:
        return Extended(0x7ffe - 70, 0x7ffe);  // overflow
      default:
        return Special();
    }
  }
  // b close to a, for cancellation and ties.
  SoftExtended Near(SoftExtended a) {
    // Three times in four only the lowest three bits can change, and one time in eight of those
    // nothing does, so exact cancellation occurs too. Otherwise any bit below the integer bit may
    // flip. The integer bit and the exponent stay, and the sign flips half the time, so that both
    // + and - get to cancel.
    const std::uint64_t change = rng_() % 4 == 0 ? rng_() : rng_() % 8;
    return Bits(static_cast<std::uint16_t>(a.SignExponent() ^ (rng_() % 2 ? 0x8000 : 0)),
                a.Significand() ^ (change & ~kInt));
  }

  // Besides ordinary limits, the table has encodings that x87 arithmetic does not produce itself,
  // the unnormal and the pseudo-denormal, so the sweeps check how they are treated as inputs as
  // well.
  static constexpr SoftExtended kSpecials[] = {
      SoftExtended::FromBits(0x0000, 0),                    // +0
      SoftExtended::FromBits(0x8000, 0),                    // -0
      SoftExtended::FromBits(0x0000, 1),                    // smallest denormal
      SoftExtended::FromBits(0x8000, kInt - 1),             // largest denormal
      SoftExtended::FromBits(0x0001, kInt),                 // smallest normal
      SoftExtended::FromBits(0x3fff, kInt),                 // 1
      SoftExtended::FromBits(0xbfff, kInt | 1),             // -(1 + ulp)
      SoftExtended::FromBits(0x3ffe, ~std::uint64_t{0}),    // 1 - ulp/2
      SoftExtended::FromBits(0x3ffe, kInt),                 // 0.5
      SoftExtended::FromBits(0x4000, 0xa000000000000000u),  // 2.5
      SoftExtended::FromBits(0x7ffe, ~std::uint64_t{0}),    // largest
      SoftExtended::FromBits(0xfffe, ~std::uint64_t{0}),    // most negative
      SoftExtended::FromBits(0x7fff, kInt),                 // +inf
      SoftExtended::FromBits(0xffff, kInt),                 // -inf
      SoftExtended::FromBits(0x7fff, 0xc000000000000001u),  // quiet NaN
      SoftExtended::FromBits(0xffff, 0xc000000000000002u),  // quiet NaN, larger payload
      SoftExtended::FromBits(0x7fff, 0x8000000000000005u),  // signalling NaN
      SoftExtended::FromBits(0xffff, 0xc000000000000000u),  // the default NaN
      SoftExtended::FromBits(0x403e, kInt),                 // 2^63
      SoftExtended::FromBits(0xc03e, kInt),                 // -2^63
      SoftExtended::FromBits(0x403d, ~std::uint64_t{0}),    // 2^63 - 1/2
      SoftExtended::FromBits(0x403e, ~std::uint64_t{0}),    // 2^64 - 1
      SoftExtended::FromBits(0x403f, kInt),                 // 2^64
      SoftExtended::FromBits(0x4000, 0x4000000000000000u),  // unnormal
      SoftExtended::FromBits(0x0000, kInt | 1),             // pseudo-denormal
      SoftExtended::FromBits(0x3fff, 0xc90fdaa22168c235u),  // pi/2
      SoftExtended::FromBits(0x3f7f, 0xa000000000000000u),  // 2^-128 * 1.25
  };

 private:
  // Every draw advances this one state. An extra draw anywhere in a sweep shifts all operands
  // after it and changes the digest.
  std::mt19937_64 rng_;
};

// --- arithmetic ---------------------------------------------------------------------------

// The arithmetic and the conversions work in constant expressions too.
static_assert((SoftExtended(1) / 3).Significand() == 0xaaaaaaaaaaaaaaabu);
// 0.1f is about 0.1000000015, so the extended product is about 1.000000015. The spacing of floats
// above 1 is about 1.2e-7, and the excess is well under half of it, so narrowing gives exactly 1.
static_assert(static_cast<float>(SoftExtended(0.1f) * 10) == 1.0f);
// Truncation goes towards zero: -2.5 gives -2, where rounding down would give -3.
static_assert(static_cast<std::int64_t>(trunc(SoftExtended(-2.5))) == -2);
static_assert(SoftExtended(2) > SoftExtended(1.5f) && SoftExtended(0) == -SoftExtended(0));

// Where the software type's code takes its rarer paths: a cancellation that leaves the last bits
// alone (across a binade, normalising by up to 63 places), addends 63 to 65 and 127 to 129
// binades apart (the rounding and sticky bits of a 64-bit significand and beyond its 128-bit
// sums), and quotients whose 32-bit digit estimate the long division corrects twice. The
// expected bits are the x87's.
TEST(SoftExtendedTest, DirectedCasesOfTheRarerPaths) {
  // Each actual value is computed while the table is built. To check a row by hand, note that the
  // last place of 1 is worth 2^-63. So 2 - (2 - ulp) is 2^-63, with exponent 0x3fff - 63 = 0x3fc0.
  // And 1 + 2^-64 is an exact tie that goes to the even 1, while 1 + 2^-64 (1 + ulp) lies just
  // above the tie and must round up, which only a sticky bit can tell.
  struct Case {
    const char* what;
    SoftExtended actual, expected;
  } cases[] = {
      {"2 - (2 - ulp): the last bit alone",
       Bits(0x4000, 0x8000000000000000u) - Bits(0x3fff, 0xffffffffffffffffu),
       Bits(0x3fc0, 0x8000000000000000u)},
      {"(2 + ulp) - (2 - ulp/2)",
       Bits(0x4000, 0x8000000000000001u) - Bits(0x3fff, 0xffffffffffffffffu),
       Bits(0x3fc1, 0xc000000000000000u)},
      {"1.5 - 1.4999…: 62 places of normalising",
       Bits(0x3fff, 0xc000000000000000u) - Bits(0x3fff, 0xbfffffffffffffffu),
       Bits(0x3fc0, 0x8000000000000000u)},
      {"4 - 3.999…9 across two binades",
       Bits(0x4001, 0x8000000000000000u) - Bits(0x4000, 0xffffffffffffffffu),
       Bits(0x3fc1, 0x8000000000000000u)},
      {"-largest + (largest - ulp)",
       Bits(0xfffe, 0xffffffffffffffffu) + Bits(0x7ffe, 0xfffffffffffffffeu),
       Bits(0xffbf, 0x8000000000000000u)},
      {"1 + 2^-63", Bits(0x3fff, 0x8000000000000000u) + Bits(0x3fc0, 0x8000000000000000u),
       Bits(0x3fff, 0x8000000000000001u)},
      {"1 + 2^-63 (1 + ulp)", Bits(0x3fff, 0x8000000000000000u) + Bits(0x3fc0, 0x8000000000000001u),
       Bits(0x3fff, 0x8000000000000001u)},
      {"(1 + ulp) - 2^-63", Bits(0x3fff, 0x8000000000000001u) - Bits(0x3fc0, 0x8000000000000000u),
       Bits(0x3fff, 0x8000000000000000u)},
      {"1 - 2^-63 (2 - ulp)", Bits(0x3fff, 0x8000000000000000u) - Bits(0x3fc0, 0xffffffffffffffffu),
       Bits(0x3ffe, 0xfffffffffffffffcu)},
      {"1 + 2^-64", Bits(0x3fff, 0x8000000000000000u) + Bits(0x3fbf, 0x8000000000000000u),
       Bits(0x3fff, 0x8000000000000000u)},
      {"1 + 2^-64 (1 + ulp)", Bits(0x3fff, 0x8000000000000000u) + Bits(0x3fbf, 0x8000000000000001u),
       Bits(0x3fff, 0x8000000000000001u)},
      {"(1 + ulp) - 2^-64", Bits(0x3fff, 0x8000000000000001u) - Bits(0x3fbf, 0x8000000000000000u),
       Bits(0x3fff, 0x8000000000000000u)},
      {"1 - 2^-64 (2 - ulp)", Bits(0x3fff, 0x8000000000000000u) - Bits(0x3fbf, 0xffffffffffffffffu),
       Bits(0x3ffe, 0xfffffffffffffffeu)},
      {"1 + 2^-65", Bits(0x3fff, 0x8000000000000000u) + Bits(0x3fbe, 0x8000000000000000u),
       Bits(0x3fff, 0x8000000000000000u)},
      {"1 + 2^-65 (1 + ulp)", Bits(0x3fff, 0x8000000000000000u) + Bits(0x3fbe, 0x8000000000000001u),
       Bits(0x3fff, 0x8000000000000000u)},
      {"(1 + ulp) - 2^-65", Bits(0x3fff, 0x8000000000000001u) - Bits(0x3fbe, 0x8000000000000000u),
       Bits(0x3fff, 0x8000000000000001u)},
      {"1 - 2^-65 (2 - ulp)", Bits(0x3fff, 0x8000000000000000u) - Bits(0x3fbe, 0xffffffffffffffffu),
       Bits(0x3ffe, 0xffffffffffffffffu)},
      {"1 + 2^-127", Bits(0x3fff, 0x8000000000000000u) + Bits(0x3f80, 0x8000000000000000u),
       Bits(0x3fff, 0x8000000000000000u)},
      {"1 + 2^-127 (1 + ulp)",
       Bits(0x3fff, 0x8000000000000000u) + Bits(0x3f80, 0x8000000000000001u),
       Bits(0x3fff, 0x8000000000000000u)},
      {"(1 + ulp) - 2^-127", Bits(0x3fff, 0x8000000000000001u) - Bits(0x3f80, 0x8000000000000000u),
       Bits(0x3fff, 0x8000000000000001u)},
      {"1 - 2^-127 (2 - ulp)",
       Bits(0x3fff, 0x8000000000000000u) - Bits(0x3f80, 0xffffffffffffffffu),
       Bits(0x3fff, 0x8000000000000000u)},
      {"1 + 2^-128", Bits(0x3fff, 0x8000000000000000u) + Bits(0x3f7f, 0x8000000000000000u),
       Bits(0x3fff, 0x8000000000000000u)},
      {"1 + 2^-128 (1 + ulp)",
       Bits(0x3fff, 0x8000000000000000u) + Bits(0x3f7f, 0x8000000000000001u),
       Bits(0x3fff, 0x8000000000000000u)},
      {"(1 + ulp) - 2^-128", Bits(0x3fff, 0x8000000000000001u) - Bits(0x3f7f, 0x8000000000000000u),
       Bits(0x3fff, 0x8000000000000001u)},
      {"1 - 2^-128 (2 - ulp)",
       Bits(0x3fff, 0x8000000000000000u) - Bits(0x3f7f, 0xffffffffffffffffu),
       Bits(0x3fff, 0x8000000000000000u)},
      {"1 + 2^-129", Bits(0x3fff, 0x8000000000000000u) + Bits(0x3f7e, 0x8000000000000000u),
       Bits(0x3fff, 0x8000000000000000u)},
      {"1 + 2^-129 (1 + ulp)",
       Bits(0x3fff, 0x8000000000000000u) + Bits(0x3f7e, 0x8000000000000001u),
       Bits(0x3fff, 0x8000000000000000u)},
      {"(1 + ulp) - 2^-129", Bits(0x3fff, 0x8000000000000001u) - Bits(0x3f7e, 0x8000000000000000u),
       Bits(0x3fff, 0x8000000000000001u)},
      {"1 - 2^-129 (2 - ulp)",
       Bits(0x3fff, 0x8000000000000000u) - Bits(0x3f7e, 0xffffffffffffffffu),
       Bits(0x3fff, 0x8000000000000000u)},
      {"a digit corrected twice",
       Bits(0x3fff, 0xa29e835cffffcce3u) / Bits(0x3fff, 0xa29e835cffffffffu),
       Bits(0x3ffe, 0xffffffffffffaf8bu)},
      {"another, below one", Bits(0x3ffe, 0xbfbddc1fffff3ea3u) / Bits(0x3fff, 0xbfbddc1fffffffffu),
       Bits(0x3ffd, 0xfffffffffffefdd7u)},
      {"and with the digit above one",
       Bits(0x4000, 0xe5fb9c21ffffb742u) / Bits(0x3fff, 0xe5fb9c21ffffffffu),
       Bits(0x3fff, 0xffffffffffffaf08u)},
  };
  // EXPECT rather than ASSERT, so that one wrong row does not hide the rest, and the pattern of
  // failing rows shows which path is at fault.
  for (const Case& c : cases) EXPECT_TRUE(Same(c.expected, c.actual)) << c.what;
}

TEST(SoftExtendedTest, ArithmeticEdgeCases) {
  // Above 1 neighbours are 2^-63 apart, so 2^-64 is half a step. Below 1 they are 2^-64 apart,
  // which is why the rows that subtract from 1 use 2^-65 as their half step.
  const SoftExtended one = 1, half_ulp = Bits(0x3fff - 64, kInt);  // 2^-64
  // Sign set, quiet bit set, no payload: what the x87 gives for an invalid operation such as 0 / 0
  // or inf - inf, as opposed to passing on a NaN that came in as an operand.
  const SoftExtended default_nan = Bits(0xffff, 0xc000000000000000u);
  // The last place of huge is worth 2^16320. Adding half of that, exponent 0x7ffe - 64, is a tie;
  // the significand of huge is odd, so it rounds up and overflows to infinity. Anything less
  // leaves huge as it is.
  const SoftExtended tiny = Bits(0x0000, 1), huge = Bits(0x7ffe, ~std::uint64_t{0});
  const SoftExtended inf = Bits(0x7fff, kInt);
  // The NaN rows fix which operand survives: the larger significand as it was before quieting,
  // which puts quiet over signalling, and with equal significands the positive one. A signalling
  // NaN comes out with its quiet bit set, so 0x8000000000000005 becomes 0xc000000000000005.
  struct Case {
    const char* what;
    SoftExtended actual, expected;
  } cases[] = {
      {"1 + 2^-64 ties to even", one + half_ulp, one},
      {"(1 + ulp) + 2^-64 ties up", Bits(0x3fff, kInt | 1) + half_ulp, Bits(0x3fff, kInt | 2)},
      {"1 - 2^-65 ties up to 1", one - Bits(0x3fff - 65, kInt), one},
      {"1 - 3 2^-66 below 1", one - Bits(0x3fff - 65, 0xc000000000000000u),
       Bits(0x3ffe, ~std::uint64_t{0})},
      {"carry into the exponent", Bits(0x3fff, ~std::uint64_t{0}) + half_ulp, Bits(0x4000, kInt)},
      {"x - x is +0", Bits(0xbfff, kInt) - Bits(0xbfff, kInt), Bits(0x0000, 0)},
      {"-0 + -0", Bits(0x8000, 0) + Bits(0x8000, 0), Bits(0x8000, 0)},
      {"-0 - +0", Bits(0x8000, 0) - Bits(0x0000, 0), Bits(0x8000, 0)},
      {"1 / 3", one / 3, Bits(0x3ffd, 0xaaaaaaaaaaaaaaabu)},
      {"2 / 3", SoftExtended(2) / 3, Bits(0x3ffe, 0xaaaaaaaaaaaaaaabu)},
      {"half the smallest denormal ties to 0", tiny / 2, Bits(0x0000, 0)},
      {"1.5 smallest denormals tie to 2", tiny * 3 / 2, Bits(0x0000, 2)},
      {"denormal rounded up to normal", Bits(0x0000, kInt - 1) * Bits(0x3fff, kInt | 1),
       Bits(0x0001, kInt)},
      {"largest denormal + smallest", Bits(0x0000, kInt - 1) + tiny, Bits(0x0001, kInt)},
      {"overflow gives infinity", huge * 2, inf},
      {"overflow by rounding", huge + Bits(0x7ffe - 64, kInt), inf},
      {"just below the overflow", huge + Bits(0x7ffe - 65, ~std::uint64_t{0}), huge},
      {"0 / 0", SoftExtended(0) / 0, default_nan},
      {"inf - inf", inf - inf, default_nan},
      {"0 * inf", SoftExtended(0) * inf, default_nan},
      {"inf / inf", inf / inf, default_nan},
      {"1 / 0", one / 0, inf},
      {"-1 / +0", -one / 0, -inf},
      {"1 / -0", one / Bits(0x8000, 0), -inf},
      {"NaN + 1 keeps the payload", Bits(0x7fff, 0xc000000000000001u) + one,
       Bits(0x7fff, 0xc000000000000001u)},
      {"1 - NaN keeps the NaN's sign", one - Bits(0xffff, 0xc000000000000003u),
       Bits(0xffff, 0xc000000000000003u)},
      {"signalling NaN becomes quiet", Bits(0x7fff, 0x8000000000000005u) * one,
       Bits(0x7fff, 0xc000000000000005u)},
      {"larger payload wins", Bits(0x7fff, 0xc000000000000001u) / Bits(0xffff, 0xc000000000000002u),
       Bits(0xffff, 0xc000000000000002u)},
      {"equal payloads: the positive one",
       Bits(0xffff, 0xc000000000000007u) + Bits(0x7fff, 0xc000000000000007u),
       Bits(0x7fff, 0xc000000000000007u)},
      {"quiet over signalling",
       Bits(0x7fff, 0xbfffffffffffffffu) + Bits(0xffff, 0xc000000000000000u),
       Bits(0xffff, 0xc000000000000000u)},
      {"unnormal operand", Bits(0x4000, 0x4000000000000000u) + one, default_nan},
      {"pseudo-denormal operand", Bits(0x0000, kInt | 1) + SoftExtended(0), Bits(0x0001, kInt | 1)},
      {"negation flips a NaN's sign", -Bits(0x7fff, 0x8000000000000005u),
       Bits(0xffff, 0x8000000000000005u)},
  };
  for (const Case& c : cases) EXPECT_TRUE(Same(c.expected, c.actual)) << c.what;
}

TEST(SoftExtendedTest, ArithmeticMatchesTheHardware) {
  // The other sweeps follow the same plan: draw operands, record the software result on every
  // platform, compare it with a reference where one exists, and check the report and the digest at
  // the end.
  Operands ops(1);
  Sweep sweep;
  // The order +, -, *, / must agree with the chain that computes h and with the string that
  // supplies the operator's character in the message.
  const std::function<SoftExtended(SoftExtended, SoftExtended)> soft_ops[] = {
      [](SoftExtended a, SoftExtended b) { return a + b; },
      [](SoftExtended a, SoftExtended b) { return a - b; },
      [](SoftExtended a, SoftExtended b) { return a * b; },
      [](SoftExtended a, SoftExtended b) { return a / b; }};
  for (int i = 0; i < 60000; ++i) {
    const SoftExtended a = ops.Any();
    // Independent operands seldom have close magnitudes, so one time in eight b is made from a,
    // which brings out massive cancellation and quotients next to 1.
    const SoftExtended b = ops.Raw() % 8 == 0 ? ops.Near(a) : ops.Any();
    for (int op = 0; op < 4; ++op) {
      const SoftExtended r = soft_ops[op](a, b);
      // Recorded outside the #if, so that a build without x87 hashes the same sequence of results.
      sweep.Record(r);
#if FIELDLAB_X87
      const long double x = Hard(a), y = Hard(b);
      const long double h = op == 0 ? x + y : op == 1 ? x - y : op == 2 ? x * y : x / y;
      sweep.Expect(Soft(h), r, Show(a) + "+-*/"[op] + Show(b));
#endif
    }
  }
  // The report comes before the digest because it says more: it names operands and both results,
  // while a wrong digest only says that something changed.
  EXPECT_EQ(sweep.differences(), "");
  // The digest covers the seed, the number of rounds, the order of the draws and the order of the
  // Record calls as well as the results. After a deliberate change to any of them it has to be
  // recorded anew, on a machine where the comparison above holds.
  EXPECT_EQ(sweep.digest(), 0x100d41b01c862aabu);
}

// The solver's inner step and its convergence test, as the program writes them.
TEST(SoftExtendedTest, MeanOfFourFloatsMatchesTheHardware) {
  Operands ops(2);
  Sweep sweep;
  for (int i = 0; i < 50000; ++i) {
    float p[4];
    // One scale is shared by most values of a round, so that they have like magnitudes and really
    // interact in the sum. A large scale times up to 999 may overflow to infinity, and such rounds
    // are kept.
    const float scale = ops.ProgramFloat();
    for (float& v : p) {
      v = ops.Raw() % 4 == 0 ? ops.ProgramFloat() : scale * static_cast<float>(ops.Raw() % 1000);
    }
    const float before = scale * static_cast<float>(ops.Raw() % 1000) / 7;
    // The sum stays in extended precision and is rounded to float once, at the end. Its 64 bits
    // leave 40 spare beyond a float's 24, so floats of like magnitude add up without error, where
    // float sums would round at each step.
    const float mean = static_cast<float>((SoftExtended(p[0]) + p[1] + p[2] + p[3]) / 4);
    // Uses the mean after it was narrowed to float, so the change is measured between two floats
    // and not against the more precise quotient.
    const double change = static_cast<double>(fabs(SoftExtended(mean) - before));
    sweep.Record(BitCast<std::uint32_t>(mean));
    sweep.Record(BitCast<std::uint64_t>(change));
#if FIELDLAB_X87
    // The cast on p[0] is enough: + groups from the left, so each later float is widened to long
    // double before it is added, just as in the software expression.
    const float hard_mean =
        static_cast<float>((static_cast<long double>(p[0]) + p[1] + p[2] + p[3]) / 4);
    const double hard_change =
        static_cast<double>(std::fabs(static_cast<long double>(hard_mean) - before));
    // Compared as bit patterns, because an infinite mean minus an infinite earlier value is a NaN,
    // and a NaN compared as a number would always count as a difference.
    if (BitCast<std::uint32_t>(mean) != BitCast<std::uint32_t>(hard_mean) ||
        BitCast<std::uint64_t>(change) != BitCast<std::uint64_t>(hard_change)) {
      sweep.Differs(std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) +
                    " " + std::to_string(p[3]));
    }
#endif
  }
  EXPECT_EQ(sweep.differences(), "");
  EXPECT_EQ(sweep.digest(), 0x14a1ff70e00311deu);
}

TEST(SoftExtendedTest, ComparisonsAreOrderedExceptNaN) {
  const SoftExtended nan = Bits(0x7fff, 0xc000000000000000u), zero = 0,
                     minus_zero = Bits(0x8000, 0);
  EXPECT_TRUE(zero == minus_zero);
  EXPECT_FALSE(zero < minus_zero);
  EXPECT_FALSE(nan == nan);
  EXPECT_TRUE(nan != nan);
  // With a NaN all four ordered comparisons must be false, so none of them may be written as the
  // negation of another.
  EXPECT_FALSE(nan < 1 || nan > 1 || nan <= 1 || nan >= 1);
  // A stored exponent of 0 has the same scale as 1. With the integer bit set, the two encodings
  // are therefore the same number although their bits differ.
  EXPECT_TRUE(Bits(0x0000, kInt | 1) == Bits(0x0001, kInt | 1));  // pseudo-denormal
  // For negative numbers a larger magnitude means a smaller value, so -1 comes before the negative
  // denormal nearest to zero.
  EXPECT_TRUE(SoftExtended(-1) < Bits(0x8000, 1));
  EXPECT_TRUE(Bits(0x0000, kInt - 1) < Bits(0x0001, kInt));

  Operands ops(3);
  Sweep sweep;
  for (int i = 0; i < 40000; ++i) {
    const SoftExtended a = ops.Any(), b = ops.Raw() % 4 == 0 ? ops.Near(a) : ops.Any();
    // Packs the six results into bits 0 to 5. For a < b the value is 2 + 4 + 8 = 14, for equal
    // operands 1 + 8 + 32 = 41, and for a pair with a NaN just 2, as != alone holds.
    const unsigned soft =
        (a == b) | (a != b) << 1 | (a < b) << 2 | (a <= b) << 3 | (a > b) << 4 | (a >= b) << 5;
    sweep.Record(soft);
#if FIELDLAB_X87
    const long double x = Hard(a), y = Hard(b);
    const unsigned hard =
        (x == y) | (x != y) << 1 | (x < y) << 2 | (x <= y) << 3 | (x > y) << 4 | (x >= y) << 5;
    if (soft != hard) sweep.Differs(Show(a) + " vs " + Show(b));
#endif
  }
  EXPECT_EQ(sweep.differences(), "");
  EXPECT_EQ(sweep.digest(), 0xe95ddbf9dcb85a79u);
}

// --- conversions ---------------------------------------------------------------------------

TEST(SoftExtendedTest, ConversionEdgeCases) {
  // The smallest float denormal, 2^-149, is a normal number here because the exponent range is far
  // wider. The same goes for the double's 2^-1074 below.
  EXPECT_TRUE(Same(Bits(0x3fff - 149, kInt), SoftExtended(BitCast<float>(1u))));
  // The float's 23 fraction bits move up by 40 places, so payload 3 becomes 0x0000030000000000.
  // The integer bit and the quiet bit make up the leading 0xc.
  EXPECT_TRUE(Same(Bits(0x7fff, 0xc000030000000000u),
                   SoftExtended(BitCast<float>(0x7f800003u))));  // signalling becomes quiet
  EXPECT_TRUE(Same(Bits(0x3fff - 1074, kInt), SoftExtended(BitCast<double>(1ull))));
  // The magnitude 2^63 does not fit in an int64, so the conversion cannot simply negate the signed
  // argument.
  EXPECT_TRUE(Same(Bits(0xc03e, kInt), SoftExtended(INT64_MIN)));
  EXPECT_TRUE(Same(Bits(0x403e, ~std::uint64_t{0}), SoftExtended(UINT64_MAX)));
  EXPECT_TRUE(Same(Bits(0x8000, 0), SoftExtended(-0.0)));

  // A float keeps 24 of the 64 bits, so bit 39 is its half step; a double keeps 53, so its half
  // step is bit 10. In the first row bit 39 is a tie for the float and goes to the even 1, while
  // in the double it survives as bit 39 - 11 = 28, hence 0x10000000.
  struct ToNarrow {
    SoftExtended v;
    std::uint32_t single;
    std::uint64_t dbl;
  } narrow[] = {
      {Bits(0x3fff, kInt | (std::uint64_t{1} << 39)), 0x3f800000u, 0x3ff0000010000000u},  // tie
      {Bits(0x3fff, kInt | (std::uint64_t{3} << 39)), 0x3f800002u, 0x3ff0000030000000u},  // tie up
      {Bits(0x3fff, kInt | (std::uint64_t{1} << 39) | 1), 0x3f800001u, 0x3ff0000010000000u},
      {Bits(0x3fff, kInt | (std::uint64_t{1} << 10)), 0x3f800000u, 0x3ff0000000000000u},
      {Bits(0x3fff, ~std::uint64_t{0}), 0x40000000u, 0x4000000000000000u},  // carry
      {Bits(0x407e, ~std::uint64_t{0}), 0x7f800000u, 0x47f0000000000000u},  // float overflow
      {Bits(0x3fff - 150, kInt), 0x00000000u, 0x3690000000000000u},  // half the least: ties to 0
      {Bits(0x3fff - 150, kInt | 1), 0x00000001u, 0x3690000000000000u},
      {Bits(0x3fff - 127, kInt), 0x00400000u, 0x3800000000000000u},  // denormal float
      {Bits(0x3fff - 1075, kInt | 1), 0x00000000u, 0x0000000000000001u},
      {Bits(0x43fe, ~std::uint64_t{0}), 0x7f800000u, 0x7ff0000000000000u},    // double overflow
      {Bits(0xffff, 0x8000000000000005u), 0xffc00000u, 0xfff8000000000000u},  // NaN payload cut
      {Bits(0x7fff, 0xc000000000000800u), 0x7fc00000u, 0x7ff8000000000001u},
      {Bits(0x4000, 0x4000000000000000u), 0xffc00000u, 0xfff8000000000000u},  // unnormal
  };
  for (const ToNarrow& c : narrow) {
    // The float has to be rounded directly from the 64 bits. In the third row, going through
    // double would drop the lowest bit and leave an exact tie, which rounds to 0x3f800000 instead
    // of the expected 0x3f800001.
    EXPECT_EQ(BitCast<std::uint32_t>(static_cast<float>(c.v)), c.single) << Show(c.v);
    EXPECT_EQ(BitCast<std::uint64_t>(static_cast<double>(c.v)), c.dbl) << Show(c.v);
  }

  // Fractions are cut off, so -0.998 becomes 0 even for the unsigned type. Values out of range,
  // infinities and NaNs have a fixed result instead of an undefined one: the least value of the
  // signed types and 2^63 for uint64. That makes 2^63 itself an ordinary result for uint64 but an
  // overflow for int64.
  struct ToInteger {
    SoftExtended v;
    std::int64_t i64;
    std::int32_t i32;
    std::uint64_t u64;
  } integers[] = {
      {Bits(0xbffe, 0xff7ced916872b021u), 0, 0, 0},        // -0.998 truncates to 0
      {Bits(0x4005, 0xff00000000000000u), 127, 127, 127},  // 127.5
      {Bits(0xc03e, kInt), INT64_MIN, INT32_MIN, std::uint64_t{1} << 63},
      {Bits(0x403d, ~std::uint64_t{0}), INT64_MAX, INT32_MIN, (std::uint64_t{1} << 63) - 1},
      {Bits(0x403e, kInt), INT64_MIN, INT32_MIN, std::uint64_t{1} << 63},
      {Bits(0x403e, ~std::uint64_t{0}), INT64_MIN, INT32_MIN, UINT64_MAX},
      {Bits(0x403f, kInt), INT64_MIN, INT32_MIN, std::uint64_t{1} << 63},
      {Bits(0x401d, 0xfffffffe00000000u), 2147483647, INT32_MAX, 2147483647},
      {Bits(0xc01e, kInt), -2147483648LL, INT32_MIN, std::uint64_t{1} << 63},
      {Bits(0x7fff, 0xc000000000000000u), INT64_MIN, INT32_MIN, std::uint64_t{1} << 63},
      {Bits(0xffff, kInt), INT64_MIN, INT32_MIN, std::uint64_t{1} << 63},
  };
  for (const ToInteger& c : integers) {
    EXPECT_EQ(static_cast<std::int64_t>(c.v), c.i64) << Show(c.v);
    EXPECT_EQ(static_cast<std::int32_t>(c.v), c.i32) << Show(c.v);
    EXPECT_EQ(static_cast<std::uint64_t>(c.v), c.u64) << Show(c.v);
  }
}

TEST(SoftExtendedTest, ConversionsMatchTheHardware) {
  Operands ops(4);
  Sweep sweep;
  for (int i = 0; i < 60000; ++i) {
    const float f = ops.Float();
    const double d = ops.Double();
    const auto wide = static_cast<std::int64_t>(ops.Raw());
    // The shift by 0 to 63 places copies the sign, which gives integers of every length and both
    // signs; by 63 places only 0 or -1 is left.
    const std::int64_t n = wide >> (ops.Raw() % 64);
    // Half of the values have exponents from 2^-1 to 2^64, the range in which the integer
    // conversions go from 0 through their limits to overflow. Across the full exponent range such
    // values would be rare.
    const SoftExtended v = ops.Raw() % 2 ? ops.Any() : ops.Extended(0x3fff - 1, 0x3fff + 64);
    const float to_float = static_cast<float>(v);
    const double to_double = static_cast<double>(v);
    sweep.Record(SoftExtended(f));
    sweep.Record(SoftExtended(d));
    sweep.Record(SoftExtended(n));
    sweep.Record(BitCast<std::uint32_t>(to_float));
    sweep.Record(BitCast<std::uint64_t>(to_double));
    sweep.Record(static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
    sweep.Record(static_cast<std::uint64_t>(v));
    // Goes through uint32, so that a negative result is widened with zeros: -1 is hashed as
    // 0x00000000ffffffff.
    sweep.Record(static_cast<std::uint32_t>(static_cast<std::int32_t>(v)));
#if FIELDLAB_X87
    // Soft takes a long double, so passing f makes the hardware do the widening, including the
    // quieting of a signalling NaN.
    sweep.Expect(Soft(f), SoftExtended(f), "from float");
    sweep.Expect(Soft(d), SoftExtended(d), "from double");
    sweep.Expect(Soft(static_cast<long double>(n)), SoftExtended(n), "from int64");
    const long double h = Hard(v);
    if (BitCast<std::uint32_t>(to_float) != BitCast<std::uint32_t>(static_cast<float>(h)))
      sweep.Differs("to float " + Show(v));
    if (BitCast<std::uint64_t>(to_double) != BitCast<std::uint64_t>(static_cast<double>(h)))
      sweep.Differs("to double " + Show(v));
    // The hardware integer conversions, where C++ defines them.
    if (h > -0x1p63L - 1 && h < 0x1p63L &&
        static_cast<std::int64_t>(h) != static_cast<std::int64_t>(v))
      sweep.Differs("to int64 " + Show(v));
    // The lower bound is -1, exclusive, because C++ truncates before it checks the range: -0.998
    // becomes 0, which an unsigned type can hold. A NaN fails both comparisons and is skipped.
    if (h > -1 && h < 0x1p64L && static_cast<std::uint64_t>(h) != static_cast<std::uint64_t>(v))
      sweep.Differs("to uint64 " + Show(v));
    if (h > -0x1p31L - 1 && h < 0x1p31L &&
        static_cast<std::int32_t>(h) != static_cast<std::int32_t>(v))
      sweep.Differs("to int32 " + Show(v));
#endif
  }
  EXPECT_EQ(sweep.differences(), "");
  EXPECT_EQ(sweep.digest(), 0xa1c1d691e6642491u);
}

TEST(SoftExtendedTest, IntegralRoundingMatchesTheHardware) {
  // nearbyint takes ties to the even integer, so 1.5 and 2.5 both give 2, and -0.5 gives -0 with
  // its sign kept. For 2^63 - 1/2 truncation gives 2^63 - 1, while the tie goes up to the even
  // 2^63. From exponent 0x403e on there are no fraction bits left, and the value comes back
  // unchanged.
  struct Case {
    SoftExtended v, truncated, nearest;
  } cases[] = {
      {Bits(0x3ffe, kInt), Bits(0x0000, 0), Bits(0x0000, 0)},                       // 0.5
      {Bits(0xbffe, kInt), Bits(0x8000, 0), Bits(0x8000, 0)},                       // -0.5
      {Bits(0x3fff, 0xc000000000000000u), Bits(0x3fff, kInt), Bits(0x4000, kInt)},  // 1.5
      {Bits(0x4000, 0xa000000000000000u), Bits(0x4000, kInt), Bits(0x4000, kInt)},  // 2.5
      {Bits(0x3ffe, kInt | 1), Bits(0x0000, 0), Bits(0x3fff, kInt)},                // 0.5 + ulp
      {Bits(0x403d, ~std::uint64_t{0}), Bits(0x403d, ~std::uint64_t{1}), Bits(0x403e, kInt)},
      {Bits(0xc03e, ~std::uint64_t{0}), Bits(0xc03e, ~std::uint64_t{0}),
       Bits(0xc03e, ~std::uint64_t{0})},
      {Bits(0x7fff, 0x8000000000000005u), Bits(0x7fff, 0xc000000000000005u),
       Bits(0x7fff, 0xc000000000000005u)},
      {Bits(0xffff, kInt), Bits(0xffff, kInt), Bits(0xffff, kInt)},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Same(c.truncated, trunc(c.v))) << Show(c.v);
    EXPECT_TRUE(Same(c.nearest, nearbyint(c.v))) << Show(c.v);
  }

  Operands ops(5);
  Sweep sweep;
  for (int i = 0; i < 40000; ++i) {
    // Half of the values lie between 2^-2 and 2^65, where the binary point falls inside or next to
    // the significand. Far outside that range rounding gives zero or the value itself.
    const SoftExtended v = ops.Raw() % 2 ? ops.Any() : ops.Extended(0x3fff - 2, 0x3fff + 64);
    sweep.Record(trunc(v));
    sweep.Record(nearbyint(v));
    sweep.Record(fabs(v));
    // One number holds the three flags, as bits 0, 1 and 2: a negative infinity gives 2 + 4 = 6, a
    // positive NaN 1.
    sweep.Record(isnan(v) | isinf(v) << 1 | signbit(v) << 2);
#if FIELDLAB_X87
    const long double h = Hard(v);
    sweep.Expect(Soft(std::trunc(h)), trunc(v), "trunc " + Show(v));
    // std::nearbyint follows the current rounding mode. The test leaves that at its default, to
    // nearest with ties to even, which is what the software function is compared with.
    sweep.Expect(Soft(std::nearbyint(h)), nearbyint(v), "nearbyint " + Show(v));
    sweep.Expect(Soft(std::fabs(h)), fabs(v), "fabs " + Show(v));
    if (std::isnan(h) != isnan(v) || std::isinf(h) != isinf(v) || std::signbit(h) != signbit(v))
      sweep.Differs("classification " + Show(v));
#endif
  }
  EXPECT_EQ(sweep.differences(), "");
  EXPECT_EQ(sweep.digest(), 0x777454edc235592du);
}

// --- sine, cosine, arctangent ---------------------------------------------------------------

TEST(SoftExtendedTest, TrigonometryEdgeCases) {
  const SoftExtended pi_over_2 = Bits(0x3fff, 0xc90fdaa22168c235u);
  const SoftExtended default_nan = Bits(0xffff, 0xc000000000000000u);
  EXPECT_TRUE(Same(Bits(0x8000, 0), sin(Bits(0x8000, 0))));
  EXPECT_TRUE(Same(SoftExtended(1), cos(Bits(0x8000, 0))));
  // For an argument this small the cubic term of the sine is far below the last place, so the
  // denormal has to come back unchanged and not be flushed to zero.
  EXPECT_TRUE(Same(Bits(0x0000, 3), sin(Bits(0x0000, 3))));
  EXPECT_TRUE(Same(default_nan, sin(Bits(0x7fff, kInt))));
  EXPECT_TRUE(Same(default_nan, cos(Bits(0xffff, kInt))));
  EXPECT_TRUE(Same(Bits(0x7fff, 0xc000000000000005u), cos(Bits(0x7fff, 0x8000000000000005u))));
  EXPECT_TRUE(Same(pi_over_2, atan(Bits(0x7fff, kInt))));
  EXPECT_TRUE(Same(-pi_over_2, atan(Bits(0xffff, kInt))));
  // The arctangent of 2^66 lies about 2^-66 below pi/2. The last place of pi/2 is worth 2^-63,
  // eight times as much, and the rounded result is still pi/2.
  EXPECT_TRUE(Same(pi_over_2, atan(Bits(0x403f + 2, kInt))));  // 2^66
  // pi/4 has the significand of pi/2 with the exponent one lower.
  EXPECT_TRUE(Same(Bits(0x3ffe, 0xc90fdaa22168c235u), atan(SoftExtended(1))));
  // The argument is about 2^-40, so the term x^3/3 is smaller than x by a factor of about 2^-80
  // and cannot reach the last of 64 bits.
  EXPECT_TRUE(Same(Bits(0xbfd7, kInt | 5), atan(Bits(0xbfd7, kInt | 5))));  // below 2^-33
  EXPECT_TRUE(Same(Bits(0x8000, 0), atan(Bits(0x8000, 0))));
  // The program's vertical tick: 10 sin(1.5707964f) is just below 10, 10 cos of it below 0.
  EXPECT_EQ(static_cast<std::int64_t>(trunc(10 * sin(SoftExtended(1.5707964f)))), 9);
  // 1.5707964f is about 4.4e-8 above pi/2, so 10 cos of it is about -4.4e-7 and truncates to 0,
  // where rounding down would give -1. The sine falls short of 1 by only about 1e-15: extended
  // precision keeps that and gives 9, while a float would round to 1 and give 10.
  EXPECT_EQ(static_cast<std::int64_t>(trunc(10 * cos(SoftExtended(1.5707964f)))), 0);
}

// Every float from -pi/2 to pi/2 gives glibc's result (checked for all of them once; here a
// sample), and so do extended arguments below 2^32. Beyond, glibc's own reduction keeps fewer
// bits than it could, and the last bit may differ.
TEST(SoftExtendedTest, SineAndCosineMatchTheSystemLibrary) {
  Operands ops(6);
  Sweep sweep;
  for (int i = 0; i < 60000; ++i) {
    SoftExtended x;
    switch (i % 4) {
      case 0:
      case 1: {
        // Positive floats are ordered like their bit patterns, so the remainder, at most
        // 0x3fc90fdb, covers 0 to 1.5707964f, the float nearest to pi/2. Small magnitudes get as
        // many samples per binade as large ones.
        float f = BitCast<float>(static_cast<std::uint32_t>(ops.Raw() % 0x3fc90fdcu));
        x = SoftExtended(ops.Raw() % 2 ? -f : f);
        break;
      }
      case 2:
        // The largest exponent, 31, keeps the magnitude below 2^32, the limit up to which the
        // reference is expected to agree in every bit.
        x = ops.Extended(0x3fff - 70, 0x3fff + 31);
        break;
      default: {  // the kernels' boundaries: the table's start, its steps, pi/4
        const std::uint64_t sign = ops.Raw() & 0x8000, exponent = 0x3ffc + ops.Raw() % 3;
        // The top byte runs from 0x98 to 0xd7, so its highest bit, the integer bit, is always set.
        // With the three exponents the magnitudes run from about 0.148 to 0.844, on both sides of
        // pi/4, about 0.785.
        const std::uint64_t top = 0x98 + ops.Raw() % 0x40;
        x = Bits(static_cast<std::uint16_t>(sign | exponent), top << 56 | ops.Raw() >> 8);
      }
    }
    sweep.Record(sin(x));
    sweep.Record(cos(x));
#if FIELDLAB_GLIBC_X87
    sweep.Expect(Soft(sinl(Hard(x))), sin(x), "sin " + Show(x));
    sweep.Expect(Soft(cosl(Hard(x))), cos(x), "cos " + Show(x));
#endif
  }
  EXPECT_EQ(sweep.differences(), "");
  EXPECT_EQ(sweep.digest(), 0x23e658b012235061u);
}

// x87's fpatan is not correctly rounded (it differs in about 1% of the arguments on the
// machine that recorded the digest) and differs between processors, so the reference is MPFR.
TEST(SoftExtendedTest, ArctangentIsCorrectlyRounded) {
  Operands ops(7);
  Sweep sweep;
#if defined(FIELDLAB_TEST_WITH_MPFR) && FIELDLAB_X87
  mpfr_t in, out;
  // With 64 bits, the precision of the format itself, MPFR rounds just once, and its result can be
  // compared bit for bit. More bits would mean a second rounding on the way back to long double.
  mpfr_init2(in, 64);
  mpfr_init2(out, 64);
#endif
  for (int i = 0; i < 30000; ++i) {
    SoftExtended x;
    switch (i % 3) {
      case 0: {  // the program's quotient of a double by a float
        const double d = ops.Double();
        const float c = ops.Float();
        // Infinite or NaN operands and a zero divisor are replaced by 1 and 3, so the quotient is
        // finite. The float divisor is widened, and the division is done in extended precision.
        x = SoftExtended(std::isfinite(d) ? d : 1) / (std::isfinite(c) && c != 0 ? c : 3);
        break;
      }
      case 1:
        // From tiny arguments, where the result is nearly the argument, to huge ones, where it is
        // nearly pi/2. The default case stays between 2^-8 and 2^9, where the function bends.
        x = ops.Extended(0x3fff - 40, 0x3fff + 70);
        break;
      default:
        x = ops.Extended(0x3fff - 8, 0x3fff + 8);
    }
    const SoftExtended r = atan(x);
    sweep.Record(r);
#if defined(FIELDLAB_TEST_WITH_MPFR) && FIELDLAB_X87
    if (!isnan(x) && !isinf(x)) {
      // This step is exact, since the variable holds all 64 bits of the significand; the only
      // rounding is the one in mpfr_atan.
      mpfr_set_ld(in, Hard(x), MPFR_RNDN);
      mpfr_atan(out, in, MPFR_RNDN);
      sweep.Expect(Soft(mpfr_get_ld(out, MPFR_RNDN)), r, "atan " + Show(x));
    }
#endif
  }
#if defined(FIELDLAB_TEST_WITH_MPFR) && FIELDLAB_X87
  mpfr_clear(in);
  mpfr_clear(out);
#endif
  EXPECT_EQ(sweep.differences(), "");
  EXPECT_EQ(sweep.digest(), 0xf66a83552e576c51u);
}

// --- decimal text ---------------------------------------------------------------------------

TEST(SoftExtendedTest, DecimalEdgeCases) {
  // The long rows sit on both sides of a rounding boundary. Above 2^64 neighbours are 2 apart, so
  // 2^64 + 1 is a tie and goes to the even 2^64, and 2^64 + 3 is a tie that goes up to 2^64 + 4. A
  // huge exponent must end in zero or infinity and not overflow the counter that reads it.
  struct Parse {
    const char* text;
    SoftExtended value;
  } parses[] = {
      {"0", Bits(0x0000, 0)},
      {"-0.000", Bits(0x8000, 0)},
      {"-0e99999999999999999999", Bits(0x8000, 0)},
      {"1", Bits(0x3fff, kInt)},
      {".5", Bits(0x3ffe, kInt)},
      {"5.", Bits(0x4001, 0xa000000000000000u)},
      {"0.1", Bits(0x3ffb, 0xcccccccccccccccdu)},
      {"1.18973149535723176502e+4932", Bits(0x7ffe, ~std::uint64_t{0})},  // the largest
      {"1.18973149535723176509e+4932", Bits(0x7fff, kInt)},               // overflows
      {"1e99999999999999999999", Bits(0x7fff, kInt)},
      {"3.64519953188247460253e-4951", Bits(0x0000, 1)},  // the smallest denormal
      {"1.8225997659412373012e-4951", Bits(0x0000, 0)},   // half of it, below: 0
      {"1.8225997659412373013e-4951", Bits(0x0000, 1)},   // half of it, above
      {"1e-5000", Bits(0x0000, 0)},
      {"18446744073709551615", Bits(0x403e, ~std::uint64_t{0})},  // 2^64 - 1, exact
      {"18446744073709551617", Bits(0x403f, kInt)},               // 2^64 + 1: a tie, to even
      {"18446744073709551619", Bits(0x403f, kInt | 2)},           // 2^64 + 3: to even
  };
  for (const Parse& p : parses) {
    const auto parsed = ParseDecimal(p.text);
    // ASSERT, not EXPECT, because the next line dereferences the result.
    ASSERT_TRUE(parsed.has_value()) << p.text;
    EXPECT_TRUE(Same(p.value, *parsed)) << p.text;
  }
  // A tie decided by the 11520th digit and beyond.
  std::string half = "18446744073709551617" + std::string(11600, '0');
  // The zeros and the exponent cancel, which leaves exactly 2^64 + 1, so the tie goes to even.
  const SoftExtended at_tie = *ParseDecimal(half + "e-11600");
  EXPECT_TRUE(Same(Bits(0x403f, kInt), at_tie));
  // The extra digit 1 adds just 10^-11601, yet it lifts the value above the tie, and the result
  // must be 2^64 + 2. A parser that stops storing digits at some length still has to remember that
  // a later one was not zero.
  EXPECT_TRUE(Same(Bits(0x403f, kInt | 1), *ParseDecimal(half + "1e-11601")));

  // The whole text must be a number: blanks, a leading plus, trailing characters, an exponent
  // without digits and the names inf and nan are all refused and give an empty result.
  for (const char* bad : {"", "-", ".", "e5", "1e", "1e+", "+1", "1.2.3", "1,5", " 1", "1 ", "1x",
                          "--1", "1e5.0", "inf", "nan"}) {
    EXPECT_FALSE(ParseDecimal(bad).has_value()) << '"' << bad << '"';
  }

  // Rounding works on the exact binary value, with ties to even: 0.125 with one decimal gives 1.2
  // and 0.375 gives 3.8. If rounding carries past 9.9, as for 999999, the exponent goes up by one.
  // It has at least two digits and a sign.
  struct Format {
    SoftExtended value;
    int precision;
    const char* text;
  } formats[] = {
      {Bits(0x3ffc, kInt), 1, "1.2e-01"},                 // 0.125: a tie, to even
      {Bits(0x3ffd, 0xc000000000000000u), 1, "3.8e-01"},  // 0.375
      {Bits(0x4000, 0xa000000000000000u), 0, "2e+00"},    // 2.5
      {Bits(0x3ffd, 0xaaaaaaaaaaaaaaabu), 14, "3.33333333333333e-01"},
      {Bits(0x4012, 0xf423f00000000000u), 1, "1.0e+06"},  // 999999: a carry
      {Bits(0x7ffe, ~std::uint64_t{0}), 14, "1.18973149535723e+4932"},
      {Bits(0x0000, 1), 14, "3.64519953188247e-4951"},
      {Bits(0x8000, 0), 2, "-0.00e+00"},
      {Bits(0xffff, kInt), 14, "-inf"},
      {Bits(0x7fff, 0xc000000000000000u), 14, "nan"},
      {Bits(0xffff, 0xc000000000000000u), 14, "-nan"},
  };
  for (const Format& f : formats) EXPECT_EQ(FormatScientific(f.value, f.precision), f.text);
}

// Makes text that ParseDecimal must accept: at least one digit, at most one point and, if there is
// an e, a sign and digits after it. Every draw has its own place in the sequence, so the texts are
// the same on all platforms.
std::string RandomDecimal(Operands& ops) {
  std::string s = ops.Raw() % 2 ? "-" : "";
  // One text in four may have up to 60 digits, far more than the 64-bit significand can hold, so
  // that the rounding has to take a long tail into account.
  const std::uint64_t most = ops.Raw() % 4 == 0 ? 60 : 25;
  const int digits = 1 + static_cast<int>(ops.Raw() % most);
  // -1 means no point, 0 puts it before the first digit, and the value of digits puts it after the
  // last. The loop does not reach that last position, so it is handled after the loop.
  const int point = ops.Raw() % 3 == 0 ? -1 : static_cast<int>(ops.Raw() % (digits + 1));
  for (int i = 0; i < digits; ++i) {
    if (i == point) s += '.';
    // Zeros are drawn more often than other digits, about 28 times in 100, which yields leading,
    // trailing and inner runs of them.
    s += static_cast<char>('0' + (ops.Raw() % 5 == 0 ? 0 : ops.Raw() % 10));
  }
  if (point == digits) s += '.';
  if (ops.Raw() % 3 != 0) {
    s += 'e';
    s += "-+"[ops.Raw() % 2];
    // The ranges lead from everyday exponents to those at the limits of the format, whose largest
    // value is near 1e4932 and whose smallest is near 1e-4951. Results there may overflow, become
    // denormal or vanish.
    const std::uint64_t ranges[] = {30, 400, 5000, 4960};
    const std::uint64_t range = ranges[ops.Raw() % 4];
    std::uint64_t e = ops.Raw() % range;
    if (e > 4940) e = 4900 + ops.Raw() % 60;  // near the ends of the range
    s += std::to_string(e);
  }
  return s;
}

TEST(SoftExtendedTest, DecimalTextMatchesTheSystemLibrary) {
#if FIELDLAB_GLIBC_X87
  // strtold follows the decimal point of the process's locale. A private "C" locale keeps the
  // reference reading a full stop whatever the environment sets, without changing the global
  // locale.
  const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
#endif
  Operands ops(8);
  Sweep sweep;
  for (int i = 0; i < 3000; ++i) {
    const std::string text = RandomDecimal(ops);
    const auto parsed = ParseDecimal(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    sweep.Record(*parsed);
    // Odd rounds format the value just parsed, even ones an operand of any kind, so that
    // infinities, NaNs and denormals are printed too.
    const SoftExtended v = i % 2 ? *parsed : ops.Any();
    // Two rounds in three use 14 decimals, the others 0 to 29, which goes past the digits that the
    // significand can determine and so needs the exact binary value.
    const int precision = ops.Raw() % 3 == 0 ? static_cast<int>(ops.Raw() % 30) : 14;
    const std::string formatted = FormatScientific(v, precision);
    sweep.Record(formatted);
#if FIELDLAB_GLIBC_X87
    sweep.Expect(Soft(strtold_l(text.c_str(), nullptr, c_locale)), *parsed, text);
    // Large enough for the longest text: a sign, one digit, the point, 29 decimals and an exponent
    // such as e-4951 come to 38 characters. to_chars adds no terminator, so the string is built
    // from the end pointer.
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, Hard(v),
                                   std::chars_format::scientific, precision);
    // The library prints a pseudo-denormal without its integer bit; nothing makes one.
    const bool pseudo_denormal = (v.SignExponent() & 0x7fff) == 0 && v.Significand() >= kInt;
    if (!pseudo_denormal && std::string(buffer, end.ptr) != formatted) {
      sweep.Differs(Show(v) + ": " + formatted + ", library " + std::string(buffer, end.ptr));
    }
#endif
  }
#if FIELDLAB_GLIBC_X87
  freelocale(c_locale);
#endif
  EXPECT_EQ(sweep.differences(), "");
  // Covers the parsed bits and the formatted characters alike, so it also pins down the spelling
  // of nan, inf and the exponent on platforms without the glibc comparison.
  EXPECT_EQ(sweep.digest(), 0x0eea499f9242cbcbu);
}

}  // namespace
