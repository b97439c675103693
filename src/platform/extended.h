// SPDX-License-Identifier: MIT
#pragma once
// Checked floating point. Formulas are evaluated in Extended, the x87 80-bit format: the
// hardware's long double on x86, the software type everywhere else (or anywhere, with
// FIELDLAB_SOFT_EXTENDED), bit for bit the same. Every store into a Single or a Double and
// every conversion to an integer goes through these helpers, which raise FloatError where the
// hardware would raise an exception.
//
// Code that computes in Extended uses these helpers (Abs, IsNaN, Sin, ...) rather than the
// <cmath> names, and only literals that both types hold exactly: the two types then give the
// same bits.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/errors.h"
#include "platform/soft_extended.h"

#if !defined(FIELDLAB_SOFT_EXTENDED) && (defined(__x86_64__) || defined(__i386__)) && \
    LDBL_MANT_DIG == 64
#define FIELDLAB_HARDWARE_EXTENDED 1
#else
#define FIELDLAB_HARDWARE_EXTENDED 0
#endif

namespace fieldlab::platform {

#if FIELDLAB_HARDWARE_EXTENDED
using Extended = long double;

// The same 80 bits as the other type; the hardware keeps them in the low ten bytes.
inline SoftExtended ToSoft(Extended v) {
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;
  std::memcpy(&significand, &v, sizeof significand);
  std::memcpy(&sign_exponent, reinterpret_cast<const unsigned char*>(&v) + 8, sizeof sign_exponent);
  return SoftExtended::FromBits(sign_exponent, significand);
}
inline Extended FromSoft(SoftExtended v) {
  Extended h = 0;
  const std::uint64_t significand = v.Significand();
  const std::uint16_t sign_exponent = v.SignExponent();
  std::memcpy(&h, &significand, sizeof significand);
  std::memcpy(reinterpret_cast<unsigned char*>(&h) + 8, &sign_exponent, sizeof sign_exponent);
  return h;
}
#else
using Extended = SoftExtended;

inline SoftExtended ToSoft(Extended v) {
  return v;
}
inline Extended FromSoft(SoftExtended v) {
  return v;
}
#endif

// The <cmath> names for either type: the standard overloads for long double, the software
// type's own found by argument-dependent lookup.
inline bool IsNaN(Extended v) {
  using std::isnan;
  return isnan(v);
}
inline bool IsInf(Extended v) {
  using std::isinf;
  return isinf(v);
}
inline bool SignBit(Extended v) {
  using std::signbit;
  return signbit(v);
}
inline Extended Abs(Extended v) {
  using std::fabs;
  return fabs(v);
}

// Always the software functions, with either type: the system libraries do not agree in the
// last bits (Windows' sinl is not glibc's), and the hardware's arctangent instruction is not
// correctly rounded. Sine and cosine give glibc's values on x86-64 Linux, the arctangent the
// correctly rounded one.
inline Extended Sin(Extended x) {
  return FromSoft(sin(ToSoft(x)));
}
inline Extended Cos(Extended x) {
  return FromSoft(cos(ToSoft(x)));
}
inline Extended Atan(Extended x) {
  return FromSoft(atan(ToSoft(x)));
}

// Store into a Single: a finite value beyond the range overflows; NaN is invalid.
inline float ToSingle(Extended v) {
  if (IsNaN(v)) throw FloatError(FloatError::Kind::Invalid);
  const float f = static_cast<float>(v);
  if (std::isinf(f)) throw FloatError(FloatError::Kind::Overflow);
  return f;
}

// Store into a Double.
inline double ToDouble(Extended v) {
  if (IsNaN(v)) throw FloatError(FloatError::Kind::Invalid);
  const double d = static_cast<double>(v);
  if (std::isinf(d)) throw FloatError(FloatError::Kind::Overflow);
  return d;
}

// a / b: a zero divisor raises division by zero, or an invalid operation for 0 / 0.
inline Extended Divide(Extended a, Extended b) {
  if (b == 0) {
    throw FloatError(a == 0 || IsNaN(a) ? FloatError::Kind::Invalid
                                        : FloatError::Kind::DivisionByZero);
  }
  const Extended q = a / b;
  if (IsInf(q) && !IsInf(a)) throw FloatError(FloatError::Kind::Overflow);
  return q;
}

namespace detail {
inline std::int64_t ToInt64(Extended whole) {
  // Valid exactly when the whole number lies in [-2^63, 2^63).
  constexpr double kLimit = 0x1p63;
  if (!(whole >= -kLimit && whole < kLimit)) throw FloatError(FloatError::Kind::Invalid);
  return static_cast<std::int64_t>(whole);
}
}  // namespace detail

// Conversion to an integer by truncation toward zero.
inline std::int64_t Trunc(Extended v) {
  using std::trunc;
  return detail::ToInt64(trunc(v));
}

// Conversion to the nearest integer, exact halves to the even one.
// (The default rounding mode, which nothing in the program changes, is to nearest even.)
inline std::int64_t Round(Extended v) {
  using std::nearbyint;
  return detail::ToInt64(nearbyint(v));
}

}  // namespace fieldlab::platform
