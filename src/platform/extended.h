#pragma once
// Checked floating point. Formulas are evaluated in Extended (the x87 80-bit format on x86-64);
// every store into a Single or a Double and every conversion to an integer goes through these
// helpers, which raise FloatError where the hardware would raise an exception.
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/errors.h"

namespace fieldlab::platform {

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64, "Extended needs a 64-bit significand");

// Store into a Single: a finite value beyond the range overflows; NaN is invalid.
inline float ToSingle(Extended v) {
  if (std::isnan(v)) throw FloatError(FloatError::Kind::Invalid);
  const float f = static_cast<float>(v);
  if (std::isinf(f)) throw FloatError(FloatError::Kind::Overflow);
  return f;
}

// Store into a Double.
inline double ToDouble(Extended v) {
  if (std::isnan(v)) throw FloatError(FloatError::Kind::Invalid);
  const double d = static_cast<double>(v);
  if (std::isinf(d)) throw FloatError(FloatError::Kind::Overflow);
  return d;
}

// a / b: a zero divisor raises division by zero, or an invalid operation for 0 / 0.
inline Extended Divide(Extended a, Extended b) {
  if (b == 0) {
    throw FloatError(a == 0 || std::isnan(a) ? FloatError::Kind::Invalid
                                            : FloatError::Kind::DivisionByZero);
  }
  const Extended q = a / b;
  if (std::isinf(q) && !std::isinf(a)) throw FloatError(FloatError::Kind::Overflow);
  return q;
}

namespace detail {
inline std::int64_t ToInt64(Extended whole) {
  // Valid exactly when the whole number lies in [-2^63, 2^63).
  if (!(whole >= -0x1p63L && whole < 0x1p63L)) throw FloatError(FloatError::Kind::Invalid);
  return static_cast<std::int64_t>(whole);
}
}  // namespace detail

// Conversion to an integer by truncation toward zero.
inline std::int64_t Trunc(Extended v) { return detail::ToInt64(std::trunc(v)); }

// Conversion to the nearest integer, exact halves to the even one.
// (The default rounding mode, which nothing in the program changes, is to nearest even.)
inline std::int64_t Round(Extended v) { return detail::ToInt64(std::nearbyint(v)); }

}  // namespace fieldlab::platform
