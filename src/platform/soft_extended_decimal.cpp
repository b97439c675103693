// SPDX-License-Identifier: MIT
// Decimal text to and from the software extended type, exactly: both directions work on the
// integers the decimal and the binary value stand for, so the rounding is correct however many
// digits the text has and however far the exponent goes.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/big_uint.h"
#include "platform/soft_extended.h"
#include "platform/wide_uint.h"

namespace fieldlab::platform {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// No midpoint between two extended values, nor the overflow threshold, has more significant
// digits than this (an odd 65-bit integer times 2^-16446 has 11515), so digits beyond it only
// matter as "something more".
constexpr std::size_t kMaxDigits = 11520;

// Beyond these, the value is certainly infinite or rounds to zero.
constexpr std::int64_t kMaxDecimalExponent = 4933;   // 10^4933 > the largest value
constexpr std::int64_t kMinDecimalExponent = -4952;  // 10^-4952 < half the smallest denormal

// digits * 10^exponent, correctly rounded; or rounded to odd, for a narrower format.
SoftExtended FromDigits(bool negative, const std::string& digits, std::int64_t exponent,
                        bool to_odd) {
  const auto count = static_cast<std::int64_t>(digits.size());
  const SoftExtended zero = negative ? -SoftExtended(0) : SoftExtended(0);
  if (count == 0 || count + exponent <= kMinDecimalExponent) return zero;
  if (count - 1 + exponent >= kMaxDecimalExponent) {
    const SoftExtended infinity = SoftExtended(1) / SoftExtended(0);
    return negative ? -infinity : infinity;
  }

  wide::BigUint num;
  for (std::size_t i = 0; i < digits.size(); i += 9) {
    std::uint32_t chunk = 0, scale = 1;
    for (std::size_t j = i; j < std::min(i + 9, digits.size()); ++j) {
      chunk = chunk * 10 + static_cast<std::uint32_t>(digits[j] - '0');
      scale *= 10;
    }
    num.MulAdd(scale, chunk);
  }
  // value = num / den * 2^exponent with den = 5^-exponent for a negative exponent.
  wide::BigUint den(1);
  if (exponent >= 0) {
    num.MulPow5(exponent);
  } else {
    den.MulPow5(-exponent);
  }
  // Scale so that the quotient has 66 or 67 bits: 64 for the significand, the rest and the
  // remainder for the rounding.
  const int shift = den.BitLength() - num.BitLength() + 66;
  if (shift > 0) {
    num.ShiftLeft(shift);
  } else {
    den.ShiftLeft(-shift);
  }
  den.ShiftLeft(67);
  wide::U128 q;
  for (int bit = 67; bit >= 0; --bit) {
    if (!(num < den)) {
      num.Subtract(den);
      q = wide::Add(q, wide::ShiftLeft(wide::U128{0, 1}, static_cast<unsigned>(bit)));
    }
    den.ShiftRightOne();
  }
  const int length = q.hi == 0 ? 64 - std::countl_zero(q.lo) : 128 - std::countl_zero(q.hi);
  const wide::U128 top = wide::ShiftLeft(q, static_cast<unsigned>(128 - length));
  const auto binary_exponent = static_cast<std::int32_t>(length - 64 + exponent - shift);
  const std::uint64_t rest = top.lo | !num.IsZero();
  if (to_odd) {
    // Exact where it matters: a Single's whole range lies among the normal extended values.
    return soft::RoundPack(negative, binary_exponent + soft::kBias + 63, top.hi | (rest != 0), 0);
  }
  return soft::RoundPack(negative, binary_exponent + soft::kBias + 63, top.hi, rest);
}

// The exact decimal digits of a finite non-zero value: value = d.ddd... * 10^exponent.
std::string ExactDigits(SoftExtended value, int& exponent) {
  std::uint64_t significand = value.Significand();
  const int biased = value.SignExponent() & 0x7fff;
  int binary_exponent = (biased == 0 ? 1 : biased) - soft::kBias - 63;
  const int zeros = std::countr_zero(significand);
  significand >>= zeros;
  binary_exponent += zeros;
  wide::BigUint n(significand);
  if (binary_exponent >= 0) {
    n.ShiftLeft(binary_exponent);
  } else {
    n.MulPow5(-binary_exponent);  // m 2^-k = m 5^k 10^-k
  }
  std::string digits = n.ToDecimal();
  exponent = static_cast<int>(digits.size()) - 1 + std::min(binary_exponent, 0);
  return digits;
}

// Up to this precision the rounded digits fit a 64-bit integer and can be found without
// writing out every exact digit, which is quicker where there are more than a few hundred
// (thousands, near the ends of the range).
constexpr int kMaxNarrowPrecision = 17;
constexpr int kFewExactDigits = 400;

// About how many exact decimal digits a finite non-zero value has: m 2^e is an integer of
// about 0.3 (bits(m) + e) digits for e >= 0, else m 5^-e with about 0.3 bits(m) + 0.7 (-e).
int ExactDigitCount(SoftExtended value) {
  std::uint64_t significand = value.Significand();
  const int biased = value.SignExponent() & 0x7fff;
  const int zeros = std::countr_zero(significand);
  const int binary_exponent = (biased == 0 ? 1 : biased) - soft::kBias - 63 + zeros;
  const int bits = 64 - zeros - std::countl_zero(significand);
  return binary_exponent >= 0 ? (bits + binary_exponent) * 3 / 10
                              : bits * 3 / 10 + -binary_exponent * 7 / 10;
}

constexpr std::uint64_t Pow10(std::size_t n) {
  std::uint64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// The value of a finite non-zero value rounded to `wanted` significant digits, ties to even:
// value ~ d.ddd * 10^exponent. Computed as floor(value * 10^s) with its remainder, exactly.
std::string RoundedDigits(SoftExtended value, std::size_t wanted, int& exponent) {
  const std::uint64_t significand = value.Significand();
  const int biased = value.SignExponent() & 0x7fff;
  const int binary_exponent = (biased == 0 ? 1 : biased) - soft::kBias - 63;
  // value lies in [2^(length - 1), 2^length); 78913 / 2^18 is log10(2) to six places, which
  // puts the guess within one of the decimal exponent.
  const int length = 64 - std::countl_zero(significand) + binary_exponent;
  int k = static_cast<int>((std::int64_t{length - 1} * 78913) >> 18);
  const int p = static_cast<int>(wanted) - 1;
  for (;;) {
    const int s = p - k;
    const int num_twos = std::max(binary_exponent, 0) + std::max(s, 0);
    const int den_twos = std::max(-binary_exponent, 0) + std::max(-s, 0);
    const int common = std::min(num_twos, den_twos);
    wide::BigUint num(significand), den(1);
    if (s > 0) {
      num.MulPow5(s);
    } else {
      den.MulPow5(-s);
    }
    num.ShiftLeft(num_twos - common);
    den.ShiftLeft(den_twos - common);
    int versus_half = 0;
    std::uint64_t q = wide::DivideNarrow(num, den, versus_half);
    if (q >= Pow10(wanted)) {
      ++k;
      continue;
    }
    if (q < Pow10(wanted - 1)) {
      --k;
      continue;
    }
    if (versus_half > 0 || (versus_half == 0 && (q & 1) != 0)) ++q;
    if (q == Pow10(wanted)) {
      q /= 10;
      ++k;
    }
    exponent = k;
    return std::to_string(q);
  }
}

std::optional<SoftExtended> Parse(std::string_view text, bool to_odd) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  std::string digits;
  std::int64_t exponent = 0;  // value = digits * 10^exponent
  bool any_digit = false, point = false, dropped_nonzero = false;
  for (; i < text.size() && text[i] != 'e'; ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!IsDigit(c)) return std::nullopt;
    any_digit = true;
    if (digits.empty() && c == '0') {
      if (point) --exponent;
    } else if (digits.size() < kMaxDigits) {
      digits += c;
      if (point) --exponent;
    } else {
      dropped_nonzero |= c != '0';
      if (!point) ++exponent;
    }
  }
  if (!any_digit) return std::nullopt;
  if (i < text.size()) {
    ++i;
    bool exponent_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    std::int64_t written = 0;
    for (; i < text.size(); ++i) {
      if (!IsDigit(text[i])) return std::nullopt;
      // Far beyond any exponent that matters; the saturation keeps the sum from overflowing.
      written = std::min<std::int64_t>(written * 10 + (text[i] - '0'), 1'000'000'000);
    }
    exponent += exponent_negative ? -written : written;
  }
  if (dropped_nonzero) {
    digits += '1';
    --exponent;
  }
  while (!digits.empty() && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  return FromDigits(negative, digits, exponent, to_odd);
}

}  // namespace

std::optional<SoftExtended> ParseDecimal(std::string_view text) {
  return Parse(text, false);
}

std::optional<SoftExtended> ParseDecimalToOdd(std::string_view text) {
  return Parse(text, true);
}

std::string FormatScientific(SoftExtended value, int precision) {
  if (precision < 0) precision = 6;
  const std::string sign = signbit(value) ? "-" : "";
  if (isnan(value)) return sign + "nan";
  if (isinf(value)) return sign + "inf";
  std::string digits = "0";
  int exponent = 0;
  const auto wanted = static_cast<std::size_t>(precision) + 1;
  if (value != 0 && precision <= kMaxNarrowPrecision && ExactDigitCount(value) > kFewExactDigits) {
    digits = RoundedDigits(value, wanted, exponent);
  } else if (value != 0) {
    digits = ExactDigits(value, exponent);
    if (digits.size() > wanted) {
      // The rest is exact, so a '5' followed by nothing is a true tie.
      const char next = digits[wanted];
      const bool more = digits.find_first_not_of('0', wanted + 1) != std::string::npos;
      const bool odd = (digits[wanted - 1] - '0') % 2 != 0;
      digits.resize(wanted);
      if (next > '5' || (next == '5' && (more || odd))) {
        std::size_t k = wanted;
        while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
        if (k == 0) {
          digits.insert(digits.begin(), '1');
          digits.pop_back();
          ++exponent;
        } else {
          ++digits[k - 1];
        }
      }
    }
  }
  digits.resize(wanted, '0');
  std::string out = sign + digits[0];
  if (precision > 0) out += '.' + digits.substr(1);
  const int magnitude = exponent < 0 ? -exponent : exponent;
  out += exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) out += '0';
  return out + std::to_string(magnitude);
}

}  // namespace fieldlab::platform
