// SPDX-License-Identifier: MIT
#pragma once
// Unsigned integer arithmetic wider than 64 bits, written with 64-bit words only so that it
// compiles and gives the same results with every compiler (MSVC has no 128-bit integer type).
#include <array>
#include <cstddef>
#include <cstdint>

namespace fieldlab::platform::wide {

struct U128 {
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;
  friend constexpr bool operator==(U128, U128) = default;
};

// The full product of two 64-bit words.
constexpr U128 Mul64(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a_lo = a & 0xffffffffu, a_hi = a >> 32;
  const std::uint64_t b_lo = b & 0xffffffffu, b_hi = b >> 32;
  const std::uint64_t ll = a_lo * b_lo;
  const std::uint64_t lh = a_lo * b_hi;
  const std::uint64_t hl = a_hi * b_lo;
  const std::uint64_t hh = a_hi * b_hi;
  const std::uint64_t mid = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
  return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & 0xffffffffu)};
}

// (hi:lo) / d for a divisor with its top bit set and hi < d, so that the quotient fits in one
// word: long division in base 2^32 with at most two corrections per digit.
constexpr std::uint64_t Div128(std::uint64_t hi, std::uint64_t lo, std::uint64_t d,
                               std::uint64_t& remainder) {
  const std::uint64_t d_hi = d >> 32, d_lo = d & 0xffffffffu;
  std::uint64_t q[2] = {};
  std::uint64_t rest = hi;  // the running remainder, always below d
  for (int k = 0; k < 2; ++k) {
    const std::uint64_t digit_in = k == 0 ? lo >> 32 : lo & 0xffffffffu;
    std::uint64_t qd = rest / d_hi;
    std::uint64_t rd = rest - qd * d_hi;
    while ((qd >> 32) != 0 || qd * d_lo > ((rd << 32) | digit_in)) {
      --qd;
      rd += d_hi;
      if ((rd >> 32) != 0) break;
    }
    rest = ((rest << 32) | digit_in) - qd * d;  // exact modulo 2^64: the true value is below d
    q[k] = qd;
  }
  remainder = rest;
  return (q[0] << 32) | q[1];
}

constexpr U128 Add(U128 a, U128 b) {
  const std::uint64_t lo = a.lo + b.lo;
  return {a.hi + b.hi + (lo < a.lo), lo};
}

constexpr U128 Sub(U128 a, U128 b) {
  return {a.hi - b.hi - (a.lo < b.lo), a.lo - b.lo};
}

constexpr bool Less(U128 a, U128 b) {
  return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo);
}

constexpr U128 ShiftLeft(U128 a, unsigned n) {
  if (n == 0) return a;
  if (n >= 128) return {};
  if (n >= 64) return {a.lo << (n - 64), 0};
  return {(a.hi << n) | (a.lo >> (64 - n)), a.lo << n};
}

constexpr U128 ShiftRight(U128 a, unsigned n) {
  if (n == 0) return a;
  if (n >= 128) return {};
  if (n >= 64) return {0, a.hi >> (n - 64)};
  return {a.hi >> n, (a.lo >> n) | (a.hi << (64 - n))};
}

// The upper 128 bits of the 256-bit product.
constexpr U128 MulHigh(U128 a, U128 b) {
  const U128 ll = Mul64(a.lo, b.lo);
  const U128 lh = Mul64(a.lo, b.hi);
  const U128 hl = Mul64(a.hi, b.lo);
  const U128 hh = Mul64(a.hi, b.hi);
  // Column of weight 2^64, then carry into the upper half.
  const U128 mid = Add(Add(U128{0, ll.hi}, U128{0, lh.lo}), U128{0, hl.lo});
  return Add(Add(hh, U128{0, lh.hi}), Add(U128{0, hl.hi}, U128{0, mid.hi}));
}

// Numbers of several words, least significant first.
template <std::size_t N>
using Words = std::array<std::uint64_t, N>;

template <std::size_t N, std::size_t M>
constexpr Words<N + M> MulWords(const Words<N>& a, const Words<M>& b) {
  Words<N + M> product{};
  for (std::size_t i = 0; i < N; ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < M; ++j) {
      // At most (2^64 - 1)^2 + 2 (2^64 - 1), which fits.
      const U128 sum = Add(Add(Mul64(a[i], b[j]), U128{0, product[i + j]}), U128{0, carry});
      product[i + j] = sum.lo;
      carry = sum.hi;
    }
    product[i + M] = carry;
  }
  return product;
}

}  // namespace fieldlab::platform::wide
