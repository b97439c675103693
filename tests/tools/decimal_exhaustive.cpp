// SPDX-License-Identifier: MIT
// Every Single, both signs, NaNs and infinities included: ShortestText against std::to_chars,
// and FromChars of that text against std::from_chars, bit for bit. Where the standard library
// has them (libstdc++). Not part of the build; about 100 core-minutes, built from the top folder
// with the sources it names:
//   g++ -std=c++20 -O2 -Isrc -pthread -o /tmp/decimal_exhaustive
//       tests/tools/decimal_exhaustive.cpp src/platform/decimal.cpp
//       src/platform/soft_extended.cpp src/platform/soft_extended_decimal.cpp
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/bit_cast.h"
#include "platform/decimal.h"

namespace {

using fieldlab::platform::BitCast;

}  // namespace

int main() {
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::atomic<long> differ{0};
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      for (std::uint64_t bits = t; bits <= 0xffffffffu; bits += threads) {
        const float value = BitCast<float>(static_cast<std::uint32_t>(bits));
        char buffer[64];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        const std::string expected(buffer, end);
        const std::string text = fieldlab::platform::ShortestText(value);
        float mine = 1.25f, theirs = 1.25f;
        const auto a = fieldlab::platform::FromChars(buffer, end, mine);
        const auto b = std::from_chars(buffer, end, theirs);
        if (text != expected || a.ptr != b.ptr || a.ec != b.ec ||
            BitCast<std::uint32_t>(mine) != BitCast<std::uint32_t>(theirs)) {
          if (++differ <= 20) {
            std::printf("%08llx: %s, expected %s\n", static_cast<unsigned long long>(bits),
                        text.c_str(), expected.c_str());
          }
        }
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  std::printf("%ld of 2^32 differ\n", differ.load());
  return differ == 0 ? 0 : 1;
}
