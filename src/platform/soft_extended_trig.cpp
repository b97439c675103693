// SPDX-License-Identifier: MIT
// Sine, cosine and arctangent of the software extended type.
//
// Sine and cosine repeat, operation for operation in extended arithmetic, the scheme of the
// system library of x86-64 Linux (glibc's sinl and cosl): a polynomial below 0.1484375, beyond
// it a table of sin h and cos h with a short polynomial for the rest, and for |x| > pi/4 the
// reduction by pi/2 into a pair of doubles, here computed exactly. So the results are that
// library's, bit for bit. The arctangent has no such reference (x87's fpatan differs between
// processors and is not always correctly rounded), so it is rounded correctly from a 128-bit
// fixed-point evaluation.
#include <algorithm>
#include <cstdint>

#include "platform/soft_extended.h"
#include "platform/soft_trig_tables.h"
#include "platform/wide_uint.h"

namespace fieldlab::platform {

namespace {

using wide::U128;
using wide::Words;

constexpr int kBias = soft::kBias;
constexpr SoftExtended kOne = 1;
constexpr SoftExtended kTableStart = 0.1484375;  // 19 / 128
constexpr SoftExtended kTiny = 0x1p-33;
constexpr SoftExtended kPiOver2 = SoftExtended::FromBits(0x3fff, 0xc90fdaa22168c235);

constexpr SoftExtended Pow2(int n) {
  return SoftExtended::FromBits(static_cast<std::uint16_t>(kBias + n), soft::kIntegerBit);
}

template <std::size_t N>
SoftExtended Horner(const SoftExtended (&c)[N], SoftExtended z) {
  SoftExtended p = c[N - 1];
  for (std::size_t i = N - 1; i-- > 0;) p = c[i] + z * p;
  return p;
}

// sin(x + y) for |x| <= pi/4; y is the tail of a reduced argument (has_tail) or ignored.
SoftExtended KernelSin(SoftExtended x, SoftExtended y, bool has_tail) {
  const SoftExtended abs_x = fabs(x);
  if (abs_x < kTableStart) {
    if (abs_x < kTiny) return x;
    const SoftExtended z = x * x;
    return x + (x * (z * Horner(soft::kSinSmall, z)));
  }
  const int index = static_cast<int>(128 * (abs_x - (kTableStart - SoftExtended(1) / 256)));
  const SoftExtended h = SoftExtended(19 + index) / 128;
  const SoftExtended l = has_tail ? (x < 0 ? -y : y) - (h - abs_x) : abs_x - h;
  const SoftExtended z = l * l;
  const SoftExtended sin_l = l * (kOne + z * Horner(soft::kSinTail, z));
  const SoftExtended cos_l_m1 = z * Horner(soft::kCosTail, z);
  const auto& t = soft::kSinCosTable[index];  // cos hi, cos lo, sin hi, sin lo
  const SoftExtended s = t[2] + (t[3] + (t[2] * cos_l_m1) + (t[0] * sin_l));
  return x < 0 ? -s : s;
}

// cos(x + y) for |x| <= pi/4.
SoftExtended KernelCos(SoftExtended x, SoftExtended y) {
  if (signbit(x)) {
    x = -x;
    y = -y;
  }
  if (x < kTableStart) {
    if (x < kTiny) return kOne;
    const SoftExtended z = x * x;
    return kOne + (z * Horner(soft::kCosSmall, z));
  }
  const int index = static_cast<int>(128 * (x - (kTableStart - SoftExtended(1) / 256)));
  const SoftExtended h = SoftExtended(19 + index) / 128;
  const SoftExtended l = y - (h - x);
  const SoftExtended z = l * l;
  const SoftExtended sin_l = l * (kOne + z * Horner(soft::kSinTail, z));
  const SoftExtended cos_l_m1 = z * Horner(soft::kCosTail, z);
  const auto& t = soft::kSinCosTable[index];
  return t[0] + (t[1] - (t[2] * sin_l - t[0] * cos_l_m1));
}

template <std::size_t N>
Words<N> ShiftLeft(const Words<N>& v, unsigned n) {
  Words<N> r{};
  const unsigned words = n / 64, bits = n % 64;
  for (std::size_t i = N; i-- > words;) {
    r[i] = v[i - words] << bits;
    if (bits != 0 && i > words) r[i] |= v[i - words - 1] >> (64 - bits);
  }
  return r;
}

template <std::size_t N>
Words<N> ShiftRight(const Words<N>& v, unsigned n) {
  Words<N> r{};
  const unsigned words = n / 64, bits = n % 64;
  for (std::size_t i = 0; i + words < N; ++i) {
    r[i] = v[i + words] >> bits;
    if (bits != 0 && i + words + 1 < N) r[i] |= v[i + words + 1] << (64 - bits);
  }
  return r;
}

template <std::size_t N>
int BitLength(const Words<N>& v) {
  for (std::size_t i = N; i-- > 0;) {
    if (v[i] != 0) return static_cast<int>(64 * i) + 64 - std::countl_zero(v[i]);
  }
  return 0;
}

template <std::size_t N>
Words<N> Negate(const Words<N>& v) {
  Words<N> r{};
  std::uint64_t borrow = 0;
  for (std::size_t i = 0; i < N; ++i) {
    r[i] = 0 - v[i] - borrow;
    borrow = (v[i] | borrow) != 0;
  }
  return r;
}

// v rounded to 53 significant bits, ties to even: v ~ m * 2^shift.
struct Rounded53 {
  std::uint64_t m;
  int shift;
};
Rounded53 RoundTo53(const Words<3>& v) {
  const int length = BitLength(v);
  if (length <= 53) return {v[0], 0};
  const int shift = length - 53;
  const std::uint64_t m = ShiftRight(v, static_cast<unsigned>(shift))[0];
  const Words<3> rest =
      ShiftLeft(v, static_cast<unsigned>(192 - shift));  // the dropped bits on top
  const bool above_half = (rest[2] << 1) != 0 || rest[1] != 0 || rest[0] != 0;
  const bool round_up = (rest[2] >> 63) != 0 && (above_half || (m & 1) != 0);
  return {m + round_up, shift};
}

struct Reduced {
  int n;  // x = n pi/2 + y0 + y1, modulo 2 pi
  SoftExtended y0, y1;
};

// The reduction of |x| > pi/4 as the system library does it: the remainder as the nearest
// double ty0 and the nearest double ty1 to what is left, then summed in extended precision.
Reduced ReduceByPiOver2(SoftExtended x) {
  const std::uint64_t m = x.Significand();
  const int k = (x.SignExponent() & 0x7fff) - kBias - 63;  // |x| = m 2^k
  // x 2/pi modulo 4: bits of 2/pi from number k - 1 on (one-based) make the integer part's two
  // lowest bits and about 190 bits of the fraction; earlier bits only add multiples of 4.
  const int first = std::max(1, k - 1);
  const int word = (first - 1) / 64, bit = (first - 1) % 64;
  Words<4> window{};
  for (int j = 0; j < 4; ++j) {
    const std::uint64_t hi = soft::kTwoOverPi[word + j], lo = soft::kTwoOverPi[word + j + 1];
    window[3 - j] = bit == 0 ? hi : (hi << bit) | (lo >> (64 - bit));
  }
  const Words<5> product = wide::MulWords(Words<1>{m}, window);
  // product * 2^-point = |x| 2/pi; bring the binary point to bit 256.
  const int point = first + 255 - k;
  Words<6> scaled{product[0], product[1], product[2], product[3], product[4], 0};
  scaled = point < 256 ? ShiftLeft(scaled, static_cast<unsigned>(256 - point))
                       : ShiftRight(scaled, static_cast<unsigned>(point - 256));
  int n = static_cast<int>(scaled[4] & 3);
  Words<4> fraction{scaled[0], scaled[1], scaled[2], scaled[3]};
  const bool negative = (fraction[3] >> 63) != 0;  // beyond a half: the next multiple is nearer
  if (negative) {
    fraction = Negate(fraction);
    ++n;
  }
  SoftExtended y0 = 0, y1 = 0;
  if (const int length = BitLength(fraction); length != 0) {
    const int zeros = 256 - length;
    fraction = ShiftLeft(fraction, static_cast<unsigned>(zeros));
    const Words<6> r = wide::MulWords(
        Words<3>{fraction[1], fraction[2], fraction[3]},
        Words<3>{soft::kPiOver2Q191[0], soft::kPiOver2Q191[1], soft::kPiOver2Q191[2]});
    // |remainder| = top * 2^-(191 + zeros) with 192 significant bits.
    Words<3> top{r[3], r[4], r[5]};
    int scale = -(191 + zeros);
    if ((top[2] >> 63) == 0) {
      top = ShiftLeft(top, 1);
      top[0] |= r[2] >> 63;
      --scale;
    }
    const Rounded53 head = RoundTo53(top);
    Words<4> tail{top[0], top[1], top[2], 0};
    const Words<4> head_bits =
        ShiftLeft(Words<4>{head.m, 0, 0, 0}, static_cast<unsigned>(head.shift));
    std::uint64_t borrow = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint64_t d = tail[i] - head_bits[i] - borrow;
      borrow = (tail[i] < head_bits[i]) || (tail[i] - head_bits[i] < borrow);
      tail[i] = d;
    }
    const bool tail_negative = (tail[3] >> 63) != 0;
    if (tail_negative) tail = Negate(tail);
    const Rounded53 rest = RoundTo53(Words<3>{tail[0], tail[1], tail[2]});
    SoftExtended ty0 = SoftExtended(head.m) * Pow2(head.shift + scale);
    SoftExtended ty1 = SoftExtended(rest.m) * Pow2(rest.shift + scale);
    if (negative) ty0 = -ty0;
    if (negative != tail_negative) ty1 = -ty1;
    if (signbit(x)) {
      y0 = -(ty0 + ty1);
      y1 = -ty1 - (y0 + ty0);
      n = -n;
    } else {
      y0 = ty0 + ty1;
      y1 = ty1 - (y0 - ty0);
    }
  }
  return {n, y0, y1};
}

// At most pi/4 in magnitude, by the library's own test on the leading bits.
bool NeedsNoReduction(SoftExtended x) {
  const int e = x.SignExponent() & 0x7fff;
  return e < 0x3ffe || (e == 0x3ffe && (x.Significand() >> 32) <= 0xc90fdaa2u);
}

// Fixed point with one integer bit and 127 fraction bits.
U128 MulQ(U128 a, U128 b) {
  const Words<4> p = wide::MulWords(Words<2>{a.lo, a.hi}, Words<2>{b.lo, b.hi});
  return {(p[3] << 1) | (p[2] >> 63), (p[2] << 1) | (p[1] >> 63)};
}

// num / den for num < den, 1 <= den < 2, bit by bit.
U128 DivQ(U128 num, U128 den) {
  U128 q{}, rest = num;
  for (int i = 0; i < 127; ++i) {
    const bool carry = (rest.hi >> 63) != 0;
    rest = wide::ShiftLeft(rest, 1);
    q = wide::ShiftLeft(q, 1);
    if (carry || !wide::Less(rest, den)) {
      rest = wide::Sub(rest, den);
      q.lo |= 1;
    }
  }
  return q;
}

// 1 - z/3 + z^2/5 - ... for 0 <= z <= 2^-13.
U128 AtanSeries(U128 z) {
  U128 s = soft::kAtanSeries[9];
  for (int n = 9; n-- > 0;) s = wide::Sub(soft::kAtanSeries[n], MulQ(z, s));
  return s;
}

// atan |x| for 2^-33 <= |x| < 2^-7: x times the series, rounded relative to x.
SoftExtended AtanSmall(std::uint64_t m, int e) {
  const U128 x = wide::ShiftLeft(U128{0, m}, static_cast<unsigned>(e - (kBias + 63 - 127)));
  const U128 s = AtanSeries(MulQ(x, x));
  const U128 low = wide::Mul64(m, s.lo), high = wide::Mul64(m, s.hi);
  const U128 middle = wide::Add(U128{0, low.hi}, U128{0, high.lo});
  return soft::RoundPack(false, e + 1, high.hi + middle.hi, middle.lo | (low.lo != 0));
}

// atan |x| for 2^-7 <= |x| < 2^65 in fixed point: t = |x| or 1/|x|, whichever is at most 1;
// atan t = atan(k/64) + atan u with u = (t - k/64) / (1 + t k/64), |u| < 1/126.
SoftExtended AtanFixed(std::uint64_t m, int e) {
  const bool reciprocal = e > kBias || (e == kBias && m != soft::kIntegerBit);
  U128 t;
  if (!reciprocal) {
    t = wide::ShiftLeft(U128{0, m}, static_cast<unsigned>(e - (kBias + 63 - 127)));
  } else if (m == soft::kIntegerBit) {
    t = wide::ShiftRight(U128{soft::kIntegerBit, 0}, static_cast<unsigned>(e - kBias));
  } else {
    // 2^191 / m = 2^128 / f for the significand f = m 2^-63 in (1, 2).
    std::uint64_t rest = 0;
    const std::uint64_t q1 = wide::Div128(soft::kIntegerBit, 0, m, rest);
    const std::uint64_t q0 = wide::Div128(rest, 0, m, rest);
    t = wide::ShiftRight(U128{q1, q0}, static_cast<unsigned>(e - kBias + 1));
  }
  const std::uint64_t k = std::min<std::uint64_t>(
      63, wide::ShiftRight(wide::Add(t, U128{std::uint64_t{1} << 56, 0}), 121).lo);
  const U128 c{k << 57, 0};
  const bool below = wide::Less(t, c);
  const U128 num = below ? wide::Sub(c, t) : wide::Sub(t, c);
  const U128 den = wide::Add(U128{soft::kIntegerBit, 0}, MulQ(t, c));
  const U128 u = DivQ(num, den);
  const U128 atan_u = MulQ(u, AtanSeries(MulQ(u, u)));
  U128 r = below ? wide::Sub(soft::kAtanTable[k], atan_u) : wide::Add(soft::kAtanTable[k], atan_u);
  if (reciprocal) r = wide::Sub(soft::kPiOver2Q127, r);
  return soft::RoundPack(false, kBias, r.hi, r.lo);
}

}  // namespace

SoftExtended sin(SoftExtended x) {
  if (NeedsNoReduction(x)) {
    if (isnan(x)) return x - x;  // an unsupported encoding
    return KernelSin(x, 0, false);
  }
  if (isnan(x) || isinf(x)) return x - x;
  const Reduced r = ReduceByPiOver2(x);
  switch (r.n & 3) {
    case 0:
      return KernelSin(r.y0, r.y1, true);
    case 1:
      return KernelCos(r.y0, r.y1);
    case 2:
      return -KernelSin(r.y0, r.y1, true);
    default:
      return -KernelCos(r.y0, r.y1);
  }
}

SoftExtended cos(SoftExtended x) {
  if (NeedsNoReduction(x)) {
    if (isnan(x)) return x - x;
    return KernelCos(x, 0);
  }
  if (isnan(x) || isinf(x)) return x - x;
  const Reduced r = ReduceByPiOver2(x);
  switch (r.n & 3) {
    case 0:
      return KernelCos(r.y0, r.y1);
    case 1:
      return -KernelSin(r.y0, r.y1, true);
    case 2:
      return -KernelCos(r.y0, r.y1);
    default:
      return KernelSin(r.y0, r.y1, true);
  }
}

SoftExtended atan(SoftExtended x) {
  if (isnan(x)) return x - x;
  const int e = x.SignExponent() & 0x7fff;
  if (e < kBias - 33) return x;  // atan x = x (1 - x^2/3 ...) rounds to x
  SoftExtended r;
  if (e >= kBias + 65) {
    r = kPiOver2;  // infinity, or pi/2 - 1/x with 1/x below a quarter of the last place
  } else if (e < kBias - 7) {
    r = AtanSmall(x.Significand(), e);
  } else {
    r = AtanFixed(x.Significand(), e);
  }
  return signbit(x) ? -r : r;
}

}  // namespace fieldlab::platform
