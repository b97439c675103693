// SPDX-License-Identifier: MIT
#include "platform/x87_mode.h"

#include <cstdint>

#include "platform/extended.h"

namespace fieldlab::platform {

bool EnsureX87Mode() {
#if FIELDLAB_HARDWARE_EXTENDED
  // Precision control in bits 8-9 (3: 64 bits), rounding control in bits 10-11 (0: nearest).
  constexpr std::uint16_t kFields = 0x0f00;
  constexpr std::uint16_t kWanted = 0x0300;
  std::uint16_t control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  if ((control & kFields) == kWanted) return false;
  const auto corrected = static_cast<std::uint16_t>((control & ~kFields) | kWanted);
  asm volatile("fldcw %0" : : "m"(corrected));
  return true;
#else
  return false;
#endif
}

}  // namespace fieldlab::platform
