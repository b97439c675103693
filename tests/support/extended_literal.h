// SPDX-License-Identifier: MIT
#pragma once
// Decimal constants of the extended type for tests: 0.1_x is the compiler's 0.1L where Extended
// is the hardware's long double, and the same value, correctly rounded from the same digits,
// where it is the software type (whose values the compiler cannot write).
#include "platform/extended.h"

namespace fieldlab::testing {

#if FIELDLAB_HARDWARE_EXTENDED
constexpr platform::Extended operator""_x(long double v) {
  return v;
}
#else
inline platform::Extended operator""_x(const char* digits) {
  return *platform::ParseDecimal(digits);
}
#endif

}  // namespace fieldlab::testing
