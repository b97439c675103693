// SPDX-License-Identifier: MIT
#include "platform/soft_extended.h"

namespace fieldlab::platform::soft {

// Finishes at run time what RoundPack cannot inline: significands with a clear top bit, or
// exponents outside 1 to 0x7ffe.
SoftExtended RoundPackOutOfLine(bool negative, std::int32_t exponent, std::uint64_t significand,
                                std::uint64_t extra) {
  return RoundPackSlow(negative, exponent, significand, extra);
}

}  // namespace fieldlab::platform::soft
