// SPDX-License-Identifier: MIT
// The C form of number texts, exactly. Each conversion first tries integers of one or two
// words, which cover the texts and values the program meets, and falls back on the arbitrary
// precision of the extended type's decimal code for everything else.
#include "platform/decimal.h"

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/big_uint.h"
#include "platform/bit_cast.h"
#include "platform/soft_extended.h"
#include "platform/wide_uint.h"

namespace fieldlab::platform {

namespace {

// Up to 5^27, the largest below 2^63.
constexpr std::array<std::uint64_t, 28> kPow5 = [] {
  std::array<std::uint64_t, 28> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 5;
  return powers;
}();

// 5^k up to 5^55, the largest below 2^128: enough for every Single scaled to ten digits.
constexpr std::array<wide::U128, 56> kWidePow5 = [] {
  std::array<wide::U128, 56> powers{};
  powers[0] = {0, 1};
  for (std::size_t k = 1; k < powers.size(); ++k) {
    const wide::U128 low = wide::Mul64(powers[k - 1].lo, 5);
    powers[k] = {powers[k - 1].hi * 5 + low.hi, low.lo};
  }
  return powers;
}();

// Three words, least significant first: a Single's significand times a power of five.
using Words3 = wide::Words<3>;

Words3 Times(std::uint64_t n, wide::U128 v) {
  return wide::MulWords<1, 2>({n}, {v.lo, v.hi});
}

int BitLength(const Words3& w) {
  for (int i = 2; i >= 0; --i) {
    if (w[static_cast<std::size_t>(i)] != 0) {
      return 64 * i + 64 - std::countl_zero(w[static_cast<std::size_t>(i)]);
    }
  }
  return 0;
}

// w >> k for 0 < k < 192, and whether the bits shifted out were all zero.
Words3 ShiftRight(const Words3& w, int k, bool& exact) {
  const auto words = static_cast<std::size_t>(k / 64);
  const int bits = k % 64;
  exact = true;
  for (std::size_t i = 0; i < words; ++i) exact = exact && w[i] == 0;
  if (bits != 0) exact = exact && (w[words] << (64 - bits)) == 0;
  Words3 out{};
  for (std::size_t i = 0; i + words < 3; ++i) {
    out[i] = w[i + words] >> bits;
    if (bits != 0 && i + words + 1 < 3) out[i] |= w[i + words + 1] << (64 - bits);
  }
  return out;
}

// The top 64 bits of a non-zero w, the last set when any bit below them is: rounded to odd.
std::uint64_t TopToOdd(const Words3& w, int length) {
  if (length <= 64) return w[0] << (64 - length);
  bool exact = true;
  const Words3 top = ShiftRight(w, length - 64, exact);
  return top[0] | !exact;
}

void AppendDecimal(std::string& out, std::uint64_t v) {
  char buffer[20];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

std::string Decimal(wide::U128 v) {
  std::string out;
  if (v.hi == 0) {
    AppendDecimal(out, v.lo);
    return out;
  }
  wide::BigUint big(v.hi);
  big.ShiftLeft(32);
  big.MulAdd(1, static_cast<std::uint32_t>(v.lo >> 32));
  big.ShiftLeft(32);
  big.MulAdd(1, static_cast<std::uint32_t>(v.lo));
  return big.ToDecimal();
}

// floor(n * 2^e * 10^s) for a result below 2^64, and whether it is exact.
struct Scaled {
  std::uint64_t floor = 0;
  bool exact = false;
};

Scaled ScaleSlowly(std::uint64_t n, int e, int s) {
  const int t = e + s;
  wide::BigUint num(n), den(1);
  if (s >= 0) {
    num.MulPow5(s);
  } else {
    den.MulPow5(-s);
  }
  if (t >= 0) {
    num.ShiftLeft(t);
  } else {
    den.ShiftLeft(-t);
  }
  Scaled scaled;
  int versus_half = 0;
  scaled.floor = wide::DivideNarrow(num, den, versus_half, &scaled.exact);
  return scaled;
}

// For n below 2^26 and a result below 2^40: n 2^e 10^s = n 5^s 2^(e + s) with the product in
// three words for s >= 0; for s < 0, where the value is a large whole number, (n 2^(e + s)) / 5^-s.
// Exact exactly when the power of two, or of five, that divides divides n.
Scaled Scale(std::uint64_t n, int e, int s) {
  const int t = e + s;
  if (s >= 0 && s < static_cast<int>(kWidePow5.size())) {
    const wide::U128 power = kWidePow5[static_cast<std::size_t>(s)];
    const wide::U128 low = wide::Mul64(n, power.lo);
    const wide::U128 high = wide::Add(wide::Mul64(n, power.hi), wide::U128{0, low.hi});
    const std::uint64_t p[3] = {low.lo, high.lo, high.hi};  // n 5^s
    if (t >= 0) {
      if (p[1] == 0 && p[2] == 0 && t < 64 && (p[0] >> (63 - t)) >> 1 == 0) {
        return {p[0] << t, true};
      }
    } else if (-t < 192) {
      const int k = -t;
      const auto word = static_cast<std::size_t>(k / 64);
      const int bit = k % 64;
      std::uint64_t floor = p[word] >> bit;
      std::uint64_t beyond = 0;  // the quotient's bits above one word
      if (word + 1 < 3) {
        if (bit != 0) floor |= p[word + 1] << (64 - bit);
        beyond |= bit != 0 ? p[word + 1] >> bit : p[word + 1];
      }
      if (word + 2 < 3) beyond |= p[word + 2];
      if (beyond == 0) return {floor, std::countr_zero(n) >= k};
    }
  } else if (s < 0 && -s < static_cast<int>(kPow5.size()) && t >= 0) {
    // floor(n 2^t / d) with both normalised so that the divisor's top bit is set.
    const std::uint64_t d = kPow5[static_cast<std::size_t>(-s)];
    const int z = std::countl_zero(d);
    const wide::U128 v = wide::ShiftLeft(wide::U128{0, n}, static_cast<unsigned>(t + z));
    if (64 - std::countl_zero(n) + t + z <= 128 && v.hi < (d << z)) {
      std::uint64_t remainder = 0;
      const std::uint64_t floor = wide::Div128(v.hi, v.lo, d << z, remainder);
      return {floor, remainder == 0};
    }
  }
  return ScaleSlowly(n, e, s);
}

// The value 4m and its neighbours' midpoints 4m + 2 and 4m - gap, each times 2^e 10^s, from one
// product m 5^s, for s >= 0 and e + s < 0: the fractions that most Singles scale to.
struct ScaledInterval {
  Scaled low, mid, high;
};

std::optional<ScaledInterval> ScaleInterval(std::uint64_t m, std::uint64_t gap, int e, int s) {
  const int k = -(e + s);
  if (s < 0 || s >= static_cast<int>(kWidePow5.size()) || k <= 0 || k >= 192) return std::nullopt;
  const wide::U128 power = kWidePow5[static_cast<std::size_t>(s)];
  const Words3 product = Times(4 * m, power);  // below 2^154
  const Words3 twice_power = {power.lo << 1, (power.hi << 1) | (power.lo >> 63), power.hi >> 63};
  const Words3 gap_power = gap == 2 ? twice_power : Words3{power.lo, power.hi, 0};
  Words3 high = product, low = product;
  std::uint64_t carry = 0, borrow = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::uint64_t sum = product[i] + twice_power[i];
    high[i] = sum + carry;
    carry = (sum < product[i]) || (high[i] < sum);
    const std::uint64_t difference = product[i] - gap_power[i];
    low[i] = difference - borrow;
    borrow = (product[i] < gap_power[i]) || (difference < borrow);
  }
  // Bits k to k + 63 of each; nothing may lie above them.
  const auto word = static_cast<std::size_t>(k / 64);
  const int bit = k % 64;
  const auto shifted = [&](const Words3& w, std::uint64_t n, Scaled& out) {
    std::uint64_t floor = w[word] >> bit;
    std::uint64_t beyond = word + 2 < 3 ? w[word + 2] : 0;
    if (word + 1 < 3) {
      floor |= bit != 0 ? w[word + 1] << (64 - bit) : 0;
      beyond |= bit != 0 ? w[word + 1] >> bit : w[word + 1];
    }
    out = {floor, std::countr_zero(n) >= k};  // 5^s is odd
    return beyond == 0;
  };
  ScaledInterval interval;
  if (!shifted(low, 4 * m - gap, interval.low) || !shifted(product, 4 * m, interval.mid) ||
      !shifted(high, 4 * m + 2, interval.high)) {
    return std::nullopt;
  }
  return interval;
}

// The shortest digits of a finite non-zero Single m 2^e that read back as it: digits * 10^power,
// the digits without trailing zeros.
struct Shortest {
  std::uint64_t digits = 0;
  int power = 0;
};

Shortest ShortestDigits(std::uint64_t m, int e, bool lower_gap_halved) {
  // In units of 2^(e - 2): the value is 4m, the midpoints to its neighbours 4m - 2 (4m - 1 just
  // above a power of two) and 4m + 2. A text exactly on a midpoint reads back as the value when
  // its significand is even.
  const bool inclusive = m % 2 == 0;
  const std::uint64_t gap = lower_gap_halved ? 1 : 2;
  // Scale by 10^s so that the value has ten or eleven digits; the interval between the
  // midpoints is then wider than 40, so nine digits always suffice. floor(log10(2) 2^18) = 78913.
  const int binary_length = 64 - std::countl_zero(m) + e;  // value in [2^(length-1), 2^length)
  const int s = 9 - static_cast<int>((std::int64_t{binary_length - 1} * 78913) >> 18);
  Scaled lo, mid, hi;
  if (const auto interval = ScaleInterval(m, gap, e - 2, s)) {
    lo = interval->low;
    mid = interval->mid;
    hi = interval->high;
  } else {
    lo = Scale(4 * m - gap, e - 2, s);
    mid = Scale(4 * m, e - 2, s);
    hi = Scale(4 * m + 2, e - 2, s);
  }

  // Drop the value's last digit while some number of the fewer digits still lies between the
  // midpoints; then the nearer of its two neighbours that does, the even one on a tie.
  const auto smallest = [inclusive](const Scaled& low) {
    return low.floor + !(low.exact && inclusive);
  };
  const auto largest = [inclusive](const Scaled& high) {
    return high.floor - (high.exact && !inclusive);
  };
  int dropped = 0;
  int last_digit = 0;          // the digit of the value dropped last
  bool rest_zero = mid.exact;  // and whether the value's digits below it were all zero
  for (;;) {
    const Scaled next_lo{lo.floor / 10, lo.exact && lo.floor % 10 == 0};
    const Scaled next_hi{hi.floor / 10, hi.exact && hi.floor % 10 == 0};
    if (smallest(next_lo) > largest(next_hi)) break;
    rest_zero = rest_zero && last_digit == 0;
    last_digit = static_cast<int>(mid.floor % 10);
    mid.floor /= 10;
    lo = next_lo;
    hi = next_hi;
    ++dropped;
  }
  const bool tie = last_digit == 5 && rest_zero;
  std::uint64_t digits = mid.floor + (last_digit > 5 || (last_digit == 5 && !rest_zero) ||
                                      (tie && mid.floor % 2 != 0));
  if (digits < smallest(lo)) digits = mid.floor + 1;
  if (digits > largest(hi)) digits = mid.floor;
  int power = dropped - s;
  for (; digits % 10 == 0; digits /= 10) ++power;
  return {digits, power};
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool StartsWithWord(const char* p, const char* last, std::string_view word) {
  if (last - p < static_cast<std::ptrdiff_t>(word.size())) return false;
  for (char letter : word) {
    if ((*p++ | 0x20) != letter) return false;
  }
  return true;
}

float SingleFromSoft(bool negative, int unbiased_exponent, std::uint64_t significand) {
  const auto sign = static_cast<std::uint16_t>(negative ? 0x8000 : 0);
  return static_cast<float>(SoftExtended::FromBits(
      static_cast<std::uint16_t>(sign | (soft::kBias + unbiased_exponent)), significand));
}

// 2^(127 + bits(5^k)) / 5^k, rounded down to 128 bits, for 5^k beyond one word.
constexpr int kFirstReciprocal = 28;
constexpr int kLastReciprocal = 65;

struct Reciprocal {
  wide::U128 value;
  int shift = 0;  // 127 + bits(5^k)
};

std::array<Reciprocal, kLastReciprocal - kFirstReciprocal + 1> MakeReciprocals() {
  std::array<Reciprocal, kLastReciprocal - kFirstReciprocal + 1> table{};
  for (int k = kFirstReciprocal; k <= kLastReciprocal; ++k) {
    wide::BigUint den(1);
    den.MulPow5(k);
    const int shift = 127 + den.BitLength();
    // Long division, one bit of the quotient at a time; 2^shift / 5^k lies in (2^127, 2^128).
    wide::BigUint num(1);
    num.ShiftLeft(shift - 127);
    wide::U128 q;
    for (int bit = 127; bit >= 0; --bit) {
      q = wide::ShiftLeft(q, 1);
      if (!(num < den)) {
        num.Subtract(den);
        q.lo |= 1;
      }
      num.ShiftLeft(1);
    }
    table[static_cast<std::size_t>(k - kFirstReciprocal)] = {q, shift};
  }
  return table;
}

// w 10^q for w > 0, rounded once, with a few words of arithmetic; nullopt leaves it to the exact
// code of the extended type (a text of more digits, or a quotient too near a rounding point
// for the bounds below to decide).
std::optional<float> FastSingle(bool negative, std::uint64_t w, std::int64_t q) {
  // Beyond 10^39, or below half the smallest denormal (w < 10^19).
  if (q >= 39) return SingleFromSoft(negative, 1000, soft::kIntegerBit);
  if (q < -kLastReciprocal) return SingleFromSoft(negative, -1000, soft::kIntegerBit);
  if (q >= 0) {
    // w 5^q 2^q, exact in three words; rounded to odd into 64 bits, then once into the Single.
    const Words3 product = Times(w, kWidePow5[static_cast<std::size_t>(q)]);
    const int length = BitLength(product);
    return SingleFromSoft(negative, length - 1 + static_cast<int>(q), TopToOdd(product, length));
  }
  const auto k = static_cast<int>(-q);
  if (k < kFirstReciprocal) {
    // w / 10^k = (w / 5^k) 2^-k: a quotient of 64 bits, its remainder folded into the last.
    const std::uint64_t d = kPow5[static_cast<std::size_t>(k)];
    const int w_shift = std::countl_zero(w);
    const int d_shift = std::countl_zero(d);
    const std::uint64_t wn = w << w_shift;
    const std::uint64_t dn = d << d_shift;
    std::uint64_t remainder = 0;
    int exponent = d_shift - w_shift - k;
    std::uint64_t quotient = 0;
    if (wn < dn) {
      quotient = wide::Div128(wn, 0, dn, remainder);
      --exponent;
    } else {
      quotient = wide::Div128(wn >> 1, wn << 63, dn, remainder);
    }
    return SingleFromSoft(negative, exponent, quotient | (remainder != 0));
  }
  // w / 10^k lies in [w R, w (R + 1)) / 2^(shift + k) for the reciprocal R of 5^k: when both
  // ends round to the same Single, so does the value between them.
  static const auto kReciprocals = MakeReciprocals();
  const Reciprocal& r = kReciprocals[static_cast<std::size_t>(k - kFirstReciprocal)];
  const Words3 low = Times(w, r.value);
  Words3 high = low;
  std::uint64_t carry = w;
  for (std::size_t i = 0; i < 3 && carry != 0; ++i) {
    high[i] += carry;
    carry = high[i] < carry;
  }
  const int low_length = BitLength(low);
  const int high_length = BitLength(high);
  const float below =
      SingleFromSoft(negative, low_length - 1 - r.shift - k, TopToOdd(low, low_length));
  const float above =
      SingleFromSoft(negative, high_length - 1 - r.shift - k, TopToOdd(high, high_length));
  if (BitCast<std::uint32_t>(below) != BitCast<std::uint32_t>(above)) return std::nullopt;
  return below;
}

}  // namespace

std::string ShortestText(float value) {
  const auto bits = BitCast<std::uint32_t>(value);
  const int biased = static_cast<int>((bits >> 23) & 0xff);
  const std::uint32_t fraction = bits & 0x7fffff;
  // At most "-0.000ddddddddd" or "-d.ddddddddde-xx": written into a buffer, copied once.
  char buffer[32];
  char* out = buffer;
  if ((bits >> 31) != 0) *out++ = '-';
  const auto text = [&](std::string_view word) { return std::string(buffer, out).append(word); };
  if (biased == 0xff) return text(fraction != 0 ? "nan" : "inf");
  if (biased == 0 && fraction == 0) return text("0");
  const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint32_t{1} << 23);
  const int e = biased == 0 ? -149 : biased - 150;
  const Shortest shortest = ShortestDigits(m, e, fraction == 0 && biased > 1);
  char digits[20];
  const int length =
      static_cast<int>(std::to_chars(digits, digits + sizeof digits, shortest.digits).ptr - digits);
  const int exponent = shortest.power + length - 1;
  const auto copy = [&](int from, int to) {
    for (int i = from; i < to; ++i) *out++ = digits[i];
  };

  // The shorter notation; fixed on a tie.
  const int magnitude = exponent < 0 ? -exponent : exponent;
  const int scientific_length = length + (length > 1) + 2 + (magnitude >= 100 ? 3 : 2);
  const int fixed_length =
      exponent >= 0 ? (length <= exponent + 1 ? exponent + 1 : length + 1) : length + 1 - exponent;
  if (fixed_length <= scientific_length) {
    if (exponent >= length - 1) {
      // A whole number, written with all its own digits, as printf("%.0f") would; below 10^14
      // here, so one word holds it.
      out = std::to_chars(out, buffer + sizeof buffer, e >= 0 ? m << e : m >> -e).ptr;
    } else if (exponent >= 0) {
      copy(0, exponent + 1);
      *out++ = '.';
      copy(exponent + 1, length);
    } else {
      *out++ = '0';
      *out++ = '.';
      for (int i = -exponent - 1; i > 0; --i) *out++ = '0';
      copy(0, length);
    }
    return std::string(buffer, out);
  }
  copy(0, 1);
  if (length > 1) {
    *out++ = '.';
    copy(1, length);
  }
  *out++ = 'e';
  *out++ = exponent < 0 ? '-' : '+';
  if (magnitude < 10) *out++ = '0';
  out = std::to_chars(out, buffer + sizeof buffer, magnitude).ptr;
  return std::string(buffer, out);
}

std::string FixedText(double value, int places) {
  const auto bits = BitCast<std::uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  std::string out = (bits >> 63) != 0 ? "-" : "";
  if (biased == 0x7ff) return out + (fraction != 0 ? "nan" : "inf");
  std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  int e = biased == 0 ? -1074 : biased - 1075;
  const auto decimals = static_cast<std::size_t>(places);

  // The digits of the whole number round(|value| 10^places).
  std::string digits;
  if (m == 0) {
    digits = "0";
  } else {
    const int zeros = std::countr_zero(m);
    m >>= zeros;
    e += zeros;
    if (e >= 0) {
      // A whole number.
      if (e <= std::countl_zero(m)) {
        AppendDecimal(digits, m << e);
      } else {
        wide::BigUint whole(m);
        whole.ShiftLeft(e);
        digits = whole.ToDecimal();
      }
      digits.append(decimals, '0');
    } else if (-e <= places) {
      // Exact with -e decimals: m 2^e 10^-e = m 5^-e.
      if (-e < static_cast<int>(kPow5.size())) {
        digits = Decimal(wide::Mul64(m, kPow5[static_cast<std::size_t>(-e)]));
      } else {
        wide::BigUint scaled(m);
        scaled.MulPow5(-e);
        digits = scaled.ToDecimal();
      }
      digits.append(static_cast<std::size_t>(places + e), '0');
    } else {
      // m 5^places / 2^k, rounded to the nearest whole number, ties to even.
      const int k = -e - places;
      if (places < static_cast<int>(kPow5.size())) {
        const wide::U128 scaled = wide::Mul64(m, kPow5[decimals]);  // below 2^117
        wide::U128 whole;
        if (k < 118) {
          whole = wide::ShiftRight(scaled, static_cast<unsigned>(k));
          const wide::U128 rest =
              wide::Sub(scaled, wide::ShiftLeft(whole, static_cast<unsigned>(k)));
          const wide::U128 half = wide::ShiftLeft(wide::U128{0, 1}, static_cast<unsigned>(k - 1));
          if (wide::Less(half, rest) || (rest == half && (whole.lo & 1) != 0)) {
            whole = wide::Add(whole, wide::U128{0, 1});
          }
        }
        digits = Decimal(whole);
      } else {
        wide::BigUint scaled(m);
        scaled.MulPow5(places);
        const bool half = scaled.Bit(k - 1);
        const bool more = scaled.AnyBitBelow(k - 1);
        scaled.ShiftRight(k);
        if (half && (more || scaled.Bit(0))) scaled.AddOne();
        digits = scaled.IsZero() ? "0" : scaled.ToDecimal();
      }
    }
  }
  if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
  out.append(digits, 0, digits.size() - decimals);
  if (places > 0) {
    out += '.';
    out.append(digits, digits.size() - decimals);
  }
  return out;
}

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  const std::uint32_t sign = negative ? 0x80000000u : 0;
  if (StartsWithWord(p, last, "inf")) {
    p += 3;
    if (StartsWithWord(p, last, "inity")) p += 5;
    value = BitCast<float>(sign | 0x7f800000u);
    return {p, std::errc()};
  }
  if (StartsWithWord(p, last, "nan")) {
    p += 3;
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last &&
             (IsDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) {
        ++q;
      }
      if (q != last && *q == ')') p = q + 1;
    }
    value = BitCast<float>(sign | 0x7fc00000u);
    return {p, std::errc()};
  }

  // The significand: its first 19 significant digits in w, value = w 10^q if no more follow.
  const char* const mantissa = p;
  std::uint64_t w = 0;
  int kept = 0;
  std::int64_t q = 0;
  bool any_digit = false, point = false, more_digits = false;
  for (; p != last; ++p) {
    if (*p == '.' && !point) {
      point = true;
      continue;
    }
    if (!IsDigit(*p)) break;
    any_digit = true;
    if (w == 0 && *p == '0') {
      q -= point;
    } else if (kept < 19) {
      w = w * 10 + static_cast<unsigned>(*p - '0');
      ++kept;
      q -= point;
    } else {
      more_digits = true;
      q += !point;
    }
  }
  if (!any_digit) return {first, std::errc::invalid_argument};
  const char* const mantissa_end = p;
  std::int64_t written = 0;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* r = p + 1;
    const bool exponent_negative = r != last && *r == '-';
    if (r != last && (*r == '+' || *r == '-')) ++r;
    if (r != last && IsDigit(*r)) {
      for (; r != last && IsDigit(*r); ++r) {
        // Far beyond any exponent that matters; the saturation keeps the sum from overflowing.
        written = std::min<std::int64_t>(written * 10 + (*r - '0'), 1'000'000'000);
      }
      if (exponent_negative) written = -written;
      p = r;
    }
  }
  if (w == 0) {
    value = BitCast<float>(sign);
    return {p, std::errc()};
  }

  std::optional<float> result;
  if (!more_digits) result = FastSingle(negative, w, q + written);
  if (!result) {
    // Every digit, exactly: the text in the extended type's form, rounded to odd there.
    std::string text = negative ? "-" : "";
    text.append(mantissa, mantissa_end);
    text += written < 0 ? "e-" : "e";
    AppendDecimal(text, static_cast<std::uint64_t>(written < 0 ? -written : written));
    result = static_cast<float>(*ParseDecimalToOdd(text));
  }
  const auto result_bits = BitCast<std::uint32_t>(*result) & 0x7fffffffu;
  if (result_bits == 0 || result_bits == 0x7f800000u) return {p, std::errc::result_out_of_range};
  value = *result;
  return {p, std::errc()};
}

}  // namespace fieldlab::platform
