// SPDX-License-Identifier: MIT
#pragma once
// Unsigned integers of any size, for the exact decimal conversions: the slow paths that a
// value far out in the range, or a text of many digits, takes.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace fieldlab::platform::wide {

// A non-negative integer of any size, in 32-bit words, least significant first.
class BigUint {
 public:
  explicit BigUint(std::uint64_t v = 0) {
    for (; v != 0; v >>= 32) words_.push_back(static_cast<std::uint32_t>(v));
  }

  bool IsZero() const { return words_.empty(); }

  int BitLength() const {
    if (words_.empty()) return 0;
    return static_cast<int>(32 * words_.size()) - std::countl_zero(words_.back());
  }

  // this = this * m + a
  void MulAdd(std::uint32_t m, std::uint32_t a) {
    std::uint64_t carry = a;
    for (std::uint32_t& w : words_) {
      const std::uint64_t t = std::uint64_t{w} * m + carry;
      w = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) words_.push_back(static_cast<std::uint32_t>(carry));
  }

  void MulPow5(std::int64_t n) {
    constexpr std::uint32_t kPow5_13 = 1220703125;  // the largest power of 5 in a word
    for (; n >= 13; n -= 13) MulAdd(kPow5_13, 0);
    std::uint32_t rest = 1;
    for (; n > 0; --n) rest *= 5;
    MulAdd(rest, 0);
  }

  void ShiftLeft(int n) {
    if (IsZero() || n == 0) return;
    const int bits = n % 32;
    std::vector<std::uint32_t> shifted(static_cast<std::size_t>(n / 32), 0);
    std::uint32_t carry = 0;
    for (std::uint32_t w : words_) {
      shifted.push_back(bits == 0 ? w : (w << bits) | carry);
      carry = bits == 0 ? 0 : w >> (32 - bits);
    }
    if (carry != 0) shifted.push_back(carry);
    words_ = std::move(shifted);
  }

  void ShiftRightOne() {
    for (std::size_t i = 0; i < words_.size(); ++i) {
      words_[i] >>= 1;
      if (i + 1 < words_.size()) words_[i] |= words_[i + 1] << 31;
    }
    Trim();
  }

  // Bit n, the lowest being bit 0.
  bool Bit(int n) const {
    const auto word = static_cast<std::size_t>(n / 32);
    return word < words_.size() && ((words_[word] >> (n % 32)) & 1) != 0;
  }

  // Whether any bit below bit n is set.
  bool AnyBitBelow(int n) const {
    const auto whole = std::min(static_cast<std::size_t>(n / 32), words_.size());
    for (std::size_t i = 0; i < whole; ++i) {
      if (words_[i] != 0) return true;
    }
    return whole < words_.size() && n % 32 != 0 &&
           (words_[whole] & ((std::uint32_t{1} << (n % 32)) - 1)) != 0;
  }

  void ShiftRight(int n) {
    const auto whole = static_cast<std::size_t>(n / 32);
    const int bits = n % 32;
    if (whole >= words_.size()) {
      words_.clear();
      return;
    }
    words_.erase(words_.begin(), words_.begin() + static_cast<std::ptrdiff_t>(whole));
    if (bits != 0) {
      for (std::size_t i = 0; i < words_.size(); ++i) {
        words_[i] >>= bits;
        if (i + 1 < words_.size()) words_[i] |= words_[i + 1] << (32 - bits);
      }
    }
    Trim();
  }

  void AddOne() { MulAdd(1, 1); }

  friend bool operator<(const BigUint& a, const BigUint& b) {
    if (a.words_.size() != b.words_.size()) return a.words_.size() < b.words_.size();
    return std::lexicographical_compare(a.words_.rbegin(), a.words_.rend(), b.words_.rbegin(),
                                        b.words_.rend());
  }

  // this -= b, for b <= this.
  void Subtract(const BigUint& b) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < words_.size(); ++i) {
      std::int64_t t = std::int64_t{words_[i]} - borrow - (i < b.words_.size() ? b.words_[i] : 0);
      borrow = t < 0;
      words_[i] = static_cast<std::uint32_t>(t + (borrow << 32));
    }
    Trim();
  }

  // this /= d; returns the remainder.
  std::uint32_t DivSmall(std::uint32_t d) {
    std::uint64_t rest = 0;
    for (std::size_t i = words_.size(); i-- > 0;) {
      const std::uint64_t t = (rest << 32) | words_[i];
      words_[i] = static_cast<std::uint32_t>(t / d);
      rest = t % d;
    }
    Trim();
    return static_cast<std::uint32_t>(rest);
  }

  // The decimal digits, without leading zeros; zero gives no digits at all.
  std::string ToDecimal() const {
    BigUint v = *this;
    std::string reversed;
    while (!v.IsZero()) {
      std::uint32_t chunk = v.DivSmall(1000000000);
      for (int k = 0; k < 9; ++k, chunk /= 10) reversed += static_cast<char>('0' + chunk % 10);
    }
    while (reversed.size() > 1 && reversed.back() == '0') reversed.pop_back();
    return {reversed.rbegin(), reversed.rend()};
  }

 private:
  void Trim() {
    while (!words_.empty() && words_.back() == 0) words_.pop_back();
  }

  std::vector<std::uint32_t> words_;
};

// floor(num / den) for a quotient below 2^64; versus_half tells how the remainder compares
// with den / 2 (-1 below, 0 equal, 1 above), exact whether it is zero.
inline std::uint64_t DivideNarrow(BigUint num, BigUint den, int& versus_half,
                                  bool* exact = nullptr) {
  const int shift = std::max(0, num.BitLength() - den.BitLength());
  den.ShiftLeft(shift);
  std::uint64_t q = 0;
  for (int bit = shift; bit >= 0; --bit) {
    q <<= 1;
    if (!(num < den)) {
      num.Subtract(den);
      q |= 1;
    }
    if (bit > 0) den.ShiftRightOne();
  }
  if (exact != nullptr) *exact = num.IsZero();
  num.ShiftLeft(1);
  versus_half = num < den ? -1 : (den < num ? 1 : 0);
  return q;
}

}  // namespace fieldlab::platform::wide
