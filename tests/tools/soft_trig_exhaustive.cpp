// SPDX-License-Identifier: MIT
// Every float from -pi/2 to pi/2 (float(pi/2) included, both signs): the software sine and
// cosine against glibc's sinl and cosl, bit for bit. On x86-64 Linux, on request:
//   cmake -S . -B build -DFIELDLAB_EXHAUSTIVE=ON && cmake --build build --target soft_trig_exhaustive
//   ctest --test-dir build -L exhaustive
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/bit_cast.h"
#include "platform/soft_extended.h"

namespace {

using fieldlab::platform::BitCast;
using fieldlab::platform::SoftExtended;

bool Same(SoftExtended soft, long double hard) {
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;
  std::memcpy(&significand, &hard, 8);
  std::memcpy(&sign_exponent, reinterpret_cast<const unsigned char*>(&hard) + 8, 2);
  return soft.Significand() == significand && soft.SignExponent() == sign_exponent;
}

}  // namespace

int main() {
  constexpr std::uint32_t kLast = 0x3fc90fdb;  // float(pi/2), just above pi/2
  constexpr int kThreads = 6;
  std::atomic<long> checked{0}, differ{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      long local = 0;
      for (std::uint64_t bits = t; bits <= kLast; bits += kThreads) {
        for (std::uint32_t sign : {0u, 0x80000000u}) {
          const float f = BitCast<float>(static_cast<std::uint32_t>(bits) | sign);
          const SoftExtended x(f);
          if (!Same(sin(x), sinl(f)) || !Same(cos(x), cosl(f))) {
            if (differ++ < 20) std::printf("differs at %a\n", f);
          }
          ++local;
        }
      }
      checked += local;
    });
  }
  for (std::thread& t : threads) t.join();
  std::printf("%ld floats, %ld differ\n", checked.load(), differ.load());
  return differ != 0;
}
