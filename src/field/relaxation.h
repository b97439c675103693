// SPDX-License-Identifier: MIT
#pragma once
// The two operations of the relaxation, each in two ways: as written, in Extended, and in
// double where that gives the same bits. The software Extended type is several times slower
// than double, so the solver takes the double forms while every value in the grid lies in one
// DoubleWindow.
//
// Why the double forms are exact. Take a finite Single x with bits u and a = u << 1 (the sign
// dropped), its exponent field E(x) = a >> 24 and L(x) = (a - 1) >> 24 (unsigned, so a zero
// gives 255). Then
//   (1) |x| < 2^(E(x) - 126): a normal x is below 2^(E - 127 + 1), a denormal below 2^-126;
//   (2) x ≠ 0 is a whole multiple of 2^(L(x) - 150): L = E when the fraction is not zero
//       (x = (2^23 + f) · 2^(E - 150)), L = E - 1 for a power of two (2^23 · 2^(E - 150) =
//       2^24 · 2^(E - 1 - 150)), L = 0 for a denormal (f · 2^-149).
// Let H be the largest E and L the smallest L of a set of Singles, and let H - L ≤ 27. A sum
// of at most four of them is, by (2), a whole number k of 2^(L - 150) (zeros add nothing),
// and by (1) |k| < 4 · 2^(H - 126) / 2^(L - 150) = 2^(H - L + 26) ≤ 2^53: 53 bits, at an
// exponent no lower than -150 and below 2^130, so a double holds it exactly; so does
// Extended with its 64 bits. Hence:
//   - The mean: every partial sum is exact in both types, in any order, so both end with the
//     exact sum of the four. Its sign when it is zero: under round to nearest (IEEE 754, and
//     x87 alike) an exact zero sum is -0 only from -0 + -0, so a partial sum is -0 exactly
//     when all its terms are -0, in any order; the signs agree too. Dividing by 4 is exact in
//     both (k · 2^(L - 152) with 53 bits is still a double: no denormal), and the one rounding
//     of that value to Single is the same rounding.
//   - The change: after - before is exact in both in the same way (two terms, 52 bits), the
//     conversion of the exact Extended difference to double is exact, and fabs agrees.
// Exactness also makes the precision of the double evaluation irrelevant (FLT_EVAL_METHOD 2
// gives the same values). The only rounding is the last one to Single, and it relies on the
// default floating-point environment: round to nearest, gradual underflow (no flush to zero
// of denormals), which nothing in the program changes. Infinities and NaNs (E = 255) never
// fall within a window, so they always take the Extended forms.
//
// 27 is the widest window for the mean: with an exponent spread of 28 a partial sum can need
// 54 bits, and its rounding in double can turn the mean into a tie that Single then rounds
// the other way (tests/core/relaxation_test.cpp has one).
#include <cmath>
#include <cstdint>
#include <cstring>

#include "field/state.h"
#include "platform/extended.h"

namespace fieldlab::field {

// As the relaxation is written: the mean of the four neighbours, and a node's change.
inline float ExtendedMean(float below, float above, float left, float right) {
  const platform::Extended sum = platform::Extended(below) + above + left + right;
  return static_cast<float>(sum / 4);  // a mean of Singles stays in the Single range
}
inline double ExtendedChange(float after, float before) {
  using std::fabs;  // or the software type's own
  return static_cast<double>(fabs(platform::Extended(after) - before));
}

// The same in double: equal bit for bit when the window of the arguments holds. The sums are
// exact, so their order is free: the solver's newest values (below and left) come last, for
// the shortest chain from one diagonal to the next. Zero signs are free of the order too: a
// partial sum is -0 exactly when every term in it is -0.
inline float DoubleMean(float below, float above, float left, float right) {
  const double sum = (double(above) + right) + (double(below) + left);
  return static_cast<float>(sum / 4);
}
inline double DoubleChange(float after, float before) {
  return std::fabs(double(after) - before);
}

// The exponents of a set of Singles, as H and L above.
class DoubleWindow {
 public:
  static constexpr int kWidest = 27;

  // Of rows 1..kRows, columns 1..kColumns: every node a relaxation reads.
  static DoubleWindow OfNodes(const Grid& grid);

  void Take(float v) {
    const std::uint32_t a = Magnitude(v);
    const int high = static_cast<int>(a >> 24);
    high_ = high > high_ ? high : high_;
    TakeMean(v);
  }
  // A mean of values taken: |mean| ≤ the largest |x| (the exact mean is, and rounding cannot
  // carry it past that Single), so only the lower end can move. L is monotonic in a - 1, so
  // the lowest a - 1 gives L.
  void TakeMean(float mean) {
    const std::uint32_t low = Magnitude(mean) - 1;
    low_ = low < low_ ? low : low_;
  }
  // Whether sums of up to four of the values taken are exact in double. (All zeros: H = 0 and
  // L = 255, which holds.)
  bool Holds() const { return high_ - static_cast<int>(low_ >> 24) <= kWidest && high_ < 255; }

 private:
  static std::uint32_t Magnitude(float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    return u << 1;
  }

  int high_ = 0;
  std::uint32_t low_ = ~std::uint32_t{0};  // the lowest a - 1
};

}  // namespace fieldlab::field
