// SPDX-License-Identifier: MIT
#pragma once
// Extended precision in software, for machines whose long double is not the x87 80-bit format:
// a sign, a 15-bit biased exponent and a 64-bit significand with an explicit integer bit, with
// the x87 arithmetic under its default control word (64-bit precision, round to nearest with
// ties to even, every exception masked: overflow gives infinity, 0 / 0 the default NaN,
// underflow is gradual). Results, NaNs included, are bit for bit those of the hardware.
#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/bit_cast.h"
#include "platform/wide_uint.h"

namespace fieldlab::platform {

class SoftExtended;

namespace soft {

inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
inline constexpr std::uint64_t kHalf = kIntegerBit;  // of the word below the significand
inline constexpr int kBias = 16383;
inline constexpr int kMaxExponent = 0x7fff;

// value = (significand + extra / 2^64) * 2^(exponent - kBias - 63); the exponent may lie
// outside the format's range and the significand need not be normalised. Rounds once.
constexpr SoftExtended RoundPack(bool negative, std::int32_t exponent, std::uint64_t significand,
                                 std::uint64_t extra);
constexpr SoftExtended RoundPackSlow(bool negative, std::int32_t exponent,
                                     std::uint64_t significand, std::uint64_t extra);
// The same, compiled once (soft_extended.cpp), so that the fast path stays small where inlined.
SoftExtended RoundPackOutOfLine(bool negative, std::int32_t exponent, std::uint64_t significand,
                                std::uint64_t extra);

}  // namespace soft

class SoftExtended {
 public:
  constexpr SoftExtended() = default;  // +0

  // Widening is exact, as for long double. A signalling NaN becomes quiet.
  constexpr SoftExtended(float v);
  constexpr SoftExtended(double v);
  template <std::integral I>
  requires(!std::same_as<I, bool>) constexpr SoftExtended(I v);

  // The raw format: the top bit of sign_exponent is the sign. Encodings the hardware does not
  // support (an exponent with a clear integer bit) act as an invalid operand, as on x87.
  static constexpr SoftExtended FromBits(std::uint16_t sign_exponent, std::uint64_t significand) {
    SoftExtended v;
    v.sign_exponent_ = sign_exponent;
    v.significand_ = significand;
    return v;
  }
  constexpr std::uint16_t SignExponent() const { return sign_exponent_; }
  constexpr std::uint64_t Significand() const { return significand_; }

  // Rounding to nearest, ties to even, in one step; beyond the range gives infinity.
  explicit constexpr operator float() const;
  explicit constexpr operator double() const;

  // Truncation toward zero. NaN and values outside the target type give the value with only
  // the top bit set (the minimum of a signed type), as the x87 integer store does.
  template <std::integral I>
  requires(!std::same_as<I, bool>) explicit constexpr operator I() const {
    constexpr int kBits = std::numeric_limits<I>::digits + std::is_signed_v<I>;
    constexpr std::uint64_t kIndefinite = std::uint64_t{1} << (kBits - 1);
    const auto [negative, magnitude, fits] = TruncatedMagnitude();
    if constexpr (std::is_signed_v<I>) {
      if (!fits || magnitude > kIndefinite - !negative) return static_cast<I>(kIndefinite);
      return static_cast<I>(negative ? 0 - magnitude : magnitude);
    } else {
      if (!fits || (negative && magnitude != 0) || magnitude > std::numeric_limits<I>::max()) {
        return static_cast<I>(kIndefinite);
      }
      return static_cast<I>(magnitude);
    }
  }

  constexpr SoftExtended operator-() const {
    return FromBits(static_cast<std::uint16_t>(sign_exponent_ ^ 0x8000u), significand_);
  }
  constexpr SoftExtended operator+() const { return *this; }

  friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) {
    return Add(a, b, false);
  }
  friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) {
    return Add(a, b, true);
  }
  friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) { return Mul(a, b); }
  friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) { return Div(a, b); }
  constexpr SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  constexpr SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  constexpr SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  constexpr SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

  // NaN is unordered; -0 == +0.
  friend constexpr bool operator==(SoftExtended a, SoftExtended b) {
    return Compare(a, b) == std::partial_ordering::equivalent;
  }
  friend constexpr std::partial_ordering operator<=>(SoftExtended a, SoftExtended b) {
    return Compare(a, b);
  }

  // The <cmath> names, found by argument-dependent lookup, so that generic code can say
  // `using std::fabs; fabs(x)` for either extended type.
  friend constexpr bool signbit(SoftExtended x) { return (x.sign_exponent_ >> 15) != 0; }
  friend constexpr bool isinf(SoftExtended x) {
    return x.Exponent() == soft::kMaxExponent && x.significand_ == soft::kIntegerBit;
  }
  // Unsupported encodings compare unordered too, so they count as NaN.
  friend constexpr bool isnan(SoftExtended x) { return x.IsNaN() || x.IsUnsupported(); }
  friend constexpr SoftExtended fabs(SoftExtended x) {
    return FromBits(static_cast<std::uint16_t>(x.sign_exponent_ & 0x7fffu), x.significand_);
  }
  friend constexpr SoftExtended trunc(SoftExtended x) { return RoundToIntegral(x, false); }
  // Ties to even, the default rounding mode.
  friend constexpr SoftExtended nearbyint(SoftExtended x) { return RoundToIntegral(x, true); }
  // The values of the system library of x86-64 Linux (glibc) bit for bit for |x| < 2^32, every
  // float among them; beyond, that library's reduction keeps fewer bits and the last may differ.
  friend SoftExtended sin(SoftExtended x);
  friend SoftExtended cos(SoftExtended x);
  // Correctly rounded.
  friend SoftExtended atan(SoftExtended x);

 private:
  friend constexpr SoftExtended soft::RoundPack(bool, std::int32_t, std::uint64_t, std::uint64_t);
  friend constexpr SoftExtended soft::RoundPackSlow(bool, std::int32_t, std::uint64_t,
                                                    std::uint64_t);

  constexpr int Exponent() const { return sign_exponent_ & 0x7fff; }
  // A denormal has the exponent of the smallest normal number.
  constexpr int EffectiveExponent() const { return Exponent() == 0 ? 1 : Exponent(); }
  constexpr bool IsNaN() const {
    return Exponent() == soft::kMaxExponent && (significand_ & soft::kIntegerBit) != 0 &&
           (significand_ << 1) != 0;
  }
  // Unnormals, pseudo-infinities and pseudo-NaNs.
  constexpr bool IsUnsupported() const {
    return Exponent() != 0 && (significand_ & soft::kIntegerBit) == 0;
  }
  // NaN, infinity or an unsupported encoding: the operands that take the slow path.
  constexpr bool IsSpecial() const { return Exponent() == soft::kMaxExponent || IsUnsupported(); }
  constexpr bool IsZero() const { return Exponent() == 0 && significand_ == 0; }

  static constexpr SoftExtended Make(bool negative, int exponent, std::uint64_t significand) {
    return FromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | exponent), significand);
  }
  static constexpr SoftExtended Infinity(bool negative) {
    return Make(negative, soft::kMaxExponent, soft::kIntegerBit);
  }
  // What an invalid operation delivers: the negative quiet NaN with an empty payload.
  static constexpr SoftExtended DefaultNaN() {
    return Make(true, soft::kMaxExponent, soft::kIntegerBit | soft::kQuietBit);
  }
  constexpr SoftExtended Quieted() const {
    return FromBits(sign_exponent_, significand_ | soft::kQuietBit);
  }

  // The NaN result of an operation with at least one NaN or unsupported operand: the larger
  // significand wins (a quiet NaN over a signalling one), a positive sign breaks a tie.
  static constexpr SoftExtended PropagateNaN(SoftExtended a, SoftExtended b) {
    if (a.IsUnsupported() || b.IsUnsupported()) return DefaultNaN();
    if (!b.IsNaN()) return a.Quieted();
    if (!a.IsNaN()) return b.Quieted();
    if (a.significand_ != b.significand_) {
      return (a.significand_ > b.significand_ ? a : b).Quieted();
    }
    return (signbit(a) ? b : a).Quieted();
  }

  template <int kFractionBits, int kExponentBits, typename Bits>
  static constexpr SoftExtended FromIeee(Bits bits) {
    constexpr int kIeeeBias = (1 << (kExponentBits - 1)) - 1;
    constexpr int kIeeeMax = (1 << kExponentBits) - 1;
    const bool negative = (bits >> (kFractionBits + kExponentBits)) != 0;
    const int exponent = static_cast<int>((bits >> kFractionBits) & kIeeeMax);
    const std::uint64_t fraction = bits & ((Bits{1} << kFractionBits) - 1);
    const std::uint64_t aligned = fraction << (63 - kFractionBits);
    if (exponent == kIeeeMax) {
      if (fraction == 0) return Infinity(negative);
      return Make(negative, soft::kMaxExponent, soft::kIntegerBit | soft::kQuietBit | aligned);
    }
    if (exponent == 0) {
      if (fraction == 0) return Make(negative, 0, 0);
      const int shift = std::countl_zero(aligned);
      return Make(negative, soft::kBias - kIeeeBias + 1 - shift, aligned << shift);
    }
    return Make(negative, exponent - kIeeeBias + soft::kBias, soft::kIntegerBit | aligned);
  }

  template <std::integral I>
  static constexpr SoftExtended FromInteger(I v) {
    const bool negative = v < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    if (magnitude == 0) return {};
    const int shift = std::countl_zero(magnitude);
    return Make(negative, soft::kBias + 63 - shift, magnitude << shift);
  }

  // Rounds the significand to kFractionBits + 1 bits, once, into the narrower format.
  template <int kFractionBits, int kExponentBits>
  constexpr std::uint64_t ToIeee() const {
    constexpr int kIeeeBias = (1 << (kExponentBits - 1)) - 1;
    constexpr std::uint64_t kIeeeMax = (std::uint64_t{1} << kExponentBits) - 1;
    constexpr int kDropped = 63 - kFractionBits;
    const std::uint64_t sign = std::uint64_t{signbit(*this)} << (kFractionBits + kExponentBits);
    const std::uint64_t all_ones = kIeeeMax << kFractionBits;
    if (IsUnsupported()) return DefaultNaN().ToIeee<kFractionBits, kExponentBits>();
    if (Exponent() == soft::kMaxExponent) {
      if (isinf(*this)) return sign | all_ones;
      return sign | all_ones | ToIeeeNaN<kFractionBits>(*this);
    }
    if (significand_ == 0) return sign;
    const int shift = std::countl_zero(significand_);
    const std::uint64_t normal = significand_ << shift;
    // Biased exponent in the target format; at or below 0 the result is denormal.
    const int exponent = EffectiveExponent() - shift - soft::kBias + kIeeeBias;
    if (exponent >= static_cast<int>(kIeeeMax)) return sign | all_ones;
    const int drop = exponent >= 1 ? kDropped : kDropped + 1 - exponent;
    if (drop > 64) return sign;  // below half the smallest denormal
    const std::uint64_t kept = drop == 64 ? 0 : normal >> drop;
    const std::uint64_t rest = drop == 64 ? normal : normal << (64 - drop);
    std::uint64_t result = kept + ((rest > soft::kHalf) | ((rest == soft::kHalf) & kept));
    if (exponent >= 1) {
      // The carry of a rounding into the next binade lands in the exponent field by itself.
      result = (static_cast<std::uint64_t>(exponent - 1) << kFractionBits) + result;
      if (result >= all_ones) return sign | all_ones;
    }
    return sign | result;
  }
  template <int kFractionBits>
  static constexpr std::uint64_t ToIeeeNaN(SoftExtended nan) {
    const std::uint64_t payload = (nan.significand_ << 1) >> (64 - kFractionBits);
    return payload | (std::uint64_t{1} << (kFractionBits - 1));
  }

  struct Truncated {
    bool negative;
    std::uint64_t magnitude;
    bool fits;  // finite and below 2^64 in magnitude
  };
  constexpr Truncated TruncatedMagnitude() const {
    const bool negative = signbit(*this);
    if (IsSpecial()) return {negative, 0, false};
    const int e = EffectiveExponent() - soft::kBias;  // the integer bit's weight is 2^e
    if (e < 0) return {negative, 0, true};
    if (e > 63) return {negative, 0, false};
    return {negative, significand_ >> (63 - e), true};
  }

  static constexpr SoftExtended RoundToIntegral(SoftExtended x, bool nearest) {
    if (x.IsUnsupported()) return DefaultNaN();
    if (x.IsNaN()) return x.Quieted();
    const int e = x.EffectiveExponent() - soft::kBias;
    const bool negative = signbit(x);
    if (e >= 63) return x;  // integral already, or infinite
    if (e < 0) {
      // Below 1: to zero, or to one from beyond a half.
      const bool up = nearest && e == -1 && x.significand_ > soft::kIntegerBit;
      return up ? Make(negative, soft::kBias, soft::kIntegerBit) : Make(negative, 0, 0);
    }
    const int fraction_bits = 63 - e;
    const std::uint64_t mask = (std::uint64_t{1} << fraction_bits) - 1;
    const std::uint64_t fraction = x.significand_ & mask;
    std::uint64_t whole = x.significand_ & ~mask;
    if (nearest) {
      const std::uint64_t half = std::uint64_t{1} << (fraction_bits - 1);
      const bool odd = ((whole >> fraction_bits) & 1) != 0;
      if (fraction > half || (fraction == half && odd)) {
        whole += mask + 1;
        if (whole == 0) return Make(negative, x.Exponent() + 1, soft::kIntegerBit);
      }
    }
    return Make(negative, x.Exponent(), whole);
  }

  static constexpr std::partial_ordering Compare(SoftExtended a, SoftExtended b) {
    if (isnan(a) || isnan(b)) return std::partial_ordering::unordered;
    if (a.IsZero() && b.IsZero()) return std::partial_ordering::equivalent;
    if (signbit(a) != signbit(b)) {
      return signbit(a) ? std::partial_ordering::less : std::partial_ordering::greater;
    }
    const auto key = [](SoftExtended v) {
      return wide::U128{
          static_cast<std::uint64_t>(v.Exponent() == 0 && v.significand_ != 0 ? 1 : v.Exponent()),
          v.significand_};
    };
    const wide::U128 ka = key(a), kb = key(b);
    if (ka == kb) return std::partial_ordering::equivalent;
    return wide::Less(ka, kb) != signbit(a) ? std::partial_ordering::less
                                            : std::partial_ordering::greater;
  }

  // The slow paths apart, so that the common ones stay small enough to inline.
  static constexpr SoftExtended AddSpecial(SoftExtended a, SoftExtended b, bool subtract) {
    if (a.IsNaN() || b.IsNaN() || a.IsUnsupported() || b.IsUnsupported()) {
      return PropagateNaN(a, b);
    }
    const bool b_negative = signbit(b) != subtract;
    if (isinf(a) && isinf(b) && signbit(a) != b_negative) return DefaultNaN();
    return isinf(a) ? a : Infinity(b_negative);
  }
  static constexpr SoftExtended MulSpecial(SoftExtended a, SoftExtended b) {
    if (a.IsNaN() || b.IsNaN() || a.IsUnsupported() || b.IsUnsupported()) {
      return PropagateNaN(a, b);
    }
    if (a.IsZero() || b.IsZero()) return DefaultNaN();  // 0 * infinity
    return Infinity(signbit(a) != signbit(b));
  }
  static constexpr SoftExtended DivSpecial(SoftExtended a, SoftExtended b) {
    if (a.IsNaN() || b.IsNaN() || a.IsUnsupported() || b.IsUnsupported()) {
      return PropagateNaN(a, b);
    }
    if (isinf(a) && isinf(b)) return DefaultNaN();
    return isinf(a) ? Infinity(signbit(a) != signbit(b)) : Make(signbit(a) != signbit(b), 0, 0);
  }

  // Both operands normal: the sums of the solver, which are worth a path of their own.
  static constexpr bool BothNormal(SoftExtended a, SoftExtended b) {
    const unsigned ea = static_cast<unsigned>(a.Exponent()) - 1;
    const unsigned eb = static_cast<unsigned>(b.Exponent()) - 1;
    return (ea < soft::kMaxExponent - 1u) & (eb < soft::kMaxExponent - 1u) &
           ((a.significand_ & b.significand_) >> 63);
  }

  static constexpr SoftExtended Add(SoftExtended a, SoftExtended b, bool subtract) {
    const bool b_negative = signbit(b) != subtract;
    if (BothNormal(a, b) && signbit(a) == b_negative) [[likely]] {
      int exponent = a.Exponent(), b_exponent = b.Exponent();
      std::uint64_t big = a.significand_, small = b.significand_;
      if (exponent < b_exponent) {
        std::swap(big, small);
        std::swap(exponent, b_exponent);
      }
      const unsigned d = static_cast<unsigned>(exponent - b_exponent);
      if (d < 64) [[likely]] {
        std::uint64_t extra = (small << (63 - d)) << 1;
        std::uint64_t sum = big + (small >> d);
        const bool carry = sum < big;
        extra = carry ? (extra >> 1) | (extra & 1) | (sum << 63) : extra;
        sum = carry ? (sum >> 1) | soft::kIntegerBit : sum;
        return soft::RoundPack(b_negative, exponent + carry, sum, extra);
      }
    }
    return AddGeneral(a, b, subtract);
  }

  static constexpr SoftExtended AddGeneral(SoftExtended a, SoftExtended b, bool subtract) {
    if (a.IsSpecial() || b.IsSpecial()) [[unlikely]] {
      return AddSpecial(a, b, subtract);
    }
    bool negative = signbit(a);
    const bool b_negative = signbit(b) != subtract;
    int exponent = a.EffectiveExponent();
    int b_exponent = b.EffectiveExponent();
    std::uint64_t big = a.significand_, small = b.significand_;
    if ((exponent < b_exponent) | ((exponent == b_exponent) & (big < small))) {
      std::swap(big, small);
      std::swap(exponent, b_exponent);
      negative = b_negative;
    }
    // Align the smaller operand; bits shifted beyond the second word only count as sticky.
    // (Written without branches where the data decides, which the solver's loop feels.)
    const unsigned d = static_cast<unsigned>(exponent - b_exponent);
    std::uint64_t extra = 0;
    if (d < 64) [[likely]] {
      extra = (small << (63 - d)) << 1;
      small >>= d;
    } else if (d < 128) {
      extra = (d == 64 ? small : (small >> (d - 64)) | ((small << (128 - d)) != 0));
      small = 0;
    } else {
      extra = small != 0;
      small = 0;
    }
    if (signbit(a) == b_negative) {
      std::uint64_t sum = big + small;
      const bool carry = sum < big;
      extra = carry ? (extra >> 1) | (extra & 1) | (sum << 63) : extra;
      sum = carry ? (sum >> 1) | soft::kIntegerBit : sum;
      return soft::RoundPack(negative, exponent + carry, sum, extra);
    }
    const std::uint64_t low = 0 - extra;
    const std::uint64_t high = big - small - (extra != 0);
    if (high == 0 && low == 0) return {};  // an exact zero difference is +0
    return soft::RoundPack(negative, exponent, high, low);
  }

  static constexpr SoftExtended Mul(SoftExtended a, SoftExtended b) {
    const bool negative = signbit(a) != signbit(b);
    if (a.IsSpecial() || b.IsSpecial()) [[unlikely]] {
      return MulSpecial(a, b);
    }
    if (a.significand_ == 0 || b.significand_ == 0) return Make(negative, 0, 0);
    const wide::U128 product = wide::Mul64(a.significand_, b.significand_);
    return soft::RoundPack(negative,
                           a.EffectiveExponent() + b.EffectiveExponent() - soft::kBias + 1,
                           product.hi, product.lo);
  }

  static constexpr SoftExtended Div(SoftExtended a, SoftExtended b) {
    const bool negative = signbit(a) != signbit(b);
    // A power of two, as in the solver's mean: only the exponent changes.
    if (BothNormal(a, b) && b.significand_ == soft::kIntegerBit) [[likely]] {
      return soft::RoundPack(negative, a.Exponent() - b.Exponent() + soft::kBias, a.significand_,
                             0);
    }
    return DivGeneral(a, b);
  }

  static constexpr SoftExtended DivGeneral(SoftExtended a, SoftExtended b) {
    const bool negative = signbit(a) != signbit(b);
    if (a.IsSpecial() || b.IsSpecial()) [[unlikely]] {
      return DivSpecial(a, b);
    }
    if (b.significand_ == 0) return a.significand_ == 0 ? DefaultNaN() : Infinity(negative);
    if (a.significand_ == 0) return Make(negative, 0, 0);
    // Normalise both significands, so that their quotient lies in (1/2, 2).
    const int a_shift = std::countl_zero(a.significand_);
    const int b_shift = std::countl_zero(b.significand_);
    std::uint64_t dividend = a.significand_ << a_shift;
    const std::uint64_t divisor = b.significand_ << b_shift;
    int exponent =
        (a.EffectiveExponent() - a_shift) - (b.EffectiveExponent() - b_shift) + soft::kBias;
    if (divisor == soft::kIntegerBit) return soft::RoundPack(negative, exponent, dividend, 0);
    std::uint64_t remainder = 0;
    if (dividend >= divisor) {
      // Quotient 1.q: the last bit of q is the rounding bit.
      dividend -= divisor;
      const std::uint64_t q = wide::Div128(dividend, 0, divisor, remainder);
      return soft::RoundPack(negative, exponent, soft::kIntegerBit | (q >> 1),
                             (q << 63) | (remainder != 0));
    }
    const std::uint64_t q = wide::Div128(dividend, 0, divisor, remainder);
    const bool round = remainder >= divisor - remainder;
    const bool sticky = round ? remainder != divisor - remainder : remainder != 0;
    return soft::RoundPack(negative, exponent - 1, q, (round ? soft::kHalf : 0) | sticky);
  }

  std::uint64_t significand_ = 0;
  std::uint16_t sign_exponent_ = 0;
};

// Defined after the class, so that the helpers they call are complete for constant evaluation.
constexpr SoftExtended::SoftExtended(float v)
    : SoftExtended(FromIeee<23, 8>(BitCast<std::uint32_t>(v))) {}
constexpr SoftExtended::SoftExtended(double v)
    : SoftExtended(FromIeee<52, 11>(BitCast<std::uint64_t>(v))) {}
template <std::integral I>
requires(!std::same_as<I, bool>) constexpr SoftExtended::SoftExtended(I v)
    : SoftExtended(FromInteger(v)) {}
constexpr SoftExtended::operator float() const {
  return BitCast<float>(static_cast<std::uint32_t>(ToIeee<23, 8>()));
}
constexpr SoftExtended::operator double() const {
  return BitCast<double>(ToIeee<52, 11>());
}

namespace soft {

// Normalisation, denormal results and overflow.
constexpr SoftExtended RoundPackSlow(bool negative, std::int32_t exponent,
                                     std::uint64_t significand, std::uint64_t extra) {
  if (significand == 0) {
    if (extra == 0) return SoftExtended::Make(negative, 0, 0);
    significand = extra;
    extra = 0;
    exponent -= 64;
  }
  if (const int shift = std::countl_zero(significand); shift != 0) {
    significand = (significand << shift) | (extra >> (64 - shift));
    extra <<= shift;
    exponent -= shift;
  }
  if (exponent <= 0) {
    // Below the normal range: denormalise first, so that the result is rounded only once.
    const std::int64_t shift = std::int64_t{1} - exponent;
    if (shift >= 128) {
      extra = (significand | extra) != 0;
      significand = 0;
    } else if (shift >= 64) {
      const std::uint64_t lost = (shift == 64 ? 0 : significand << (128 - shift)) | extra;
      extra = (shift == 64 ? significand : significand >> (shift - 64)) | (lost != 0);
      significand = 0;
    } else {
      extra = (significand << (64 - shift)) | (extra != 0);
      significand >>= shift;
    }
    exponent = 0;
  }
  if (extra > kHalf || (extra == kHalf && (significand & 1) != 0)) {
    if (++significand == 0) {
      significand = kIntegerBit;
      ++exponent;
    } else if (exponent == 0 && significand == kIntegerBit) {
      exponent = 1;  // a denormal rounded up to the smallest normal number
    }
  }
  if (exponent >= kMaxExponent) return SoftExtended::Infinity(negative);
  return SoftExtended::Make(negative, exponent, significand);
}

constexpr SoftExtended RoundPack(bool negative, std::int32_t exponent, std::uint64_t significand,
                                 std::uint64_t extra) {
  // The common case first: a normal result that needs at most the rounding.
  if ((significand >> 63) != 0 && exponent > 0 && exponent < kMaxExponent) [[likely]] {
    const bool up = (extra > kHalf) | ((extra == kHalf) & (significand & 1));
    significand += up;
    if (significand == 0) [[unlikely]] {
      significand = kIntegerBit;
      if (++exponent == kMaxExponent) return SoftExtended::Infinity(negative);
    }
    return SoftExtended::Make(negative, exponent, significand);
  }
  if (std::is_constant_evaluated()) return RoundPackSlow(negative, exponent, significand, extra);
  return RoundPackOutOfLine(negative, exponent, significand, extra);
}

}  // namespace soft

// Decimal text. `text` has the form [-]digits[.digits][e[+-]digits] (digits on at least one
// side of the point); the result is correctly rounded, overflows to infinity and underflows
// gradually, like strtold on x86-64. Any other text gives nullopt.
std::optional<SoftExtended> ParseDecimal(std::string_view text);
// The same text rounded to odd: cut to 64 bits, the last one set when anything was cut. Rounded
// once more into a narrower format (a Single), that gives the text correctly rounded there.
std::optional<SoftExtended> ParseDecimalToOdd(std::string_view text);

// What std::to_chars(first, last, value, std::chars_format::scientific, precision) writes
// for an x87 long double: the exact value rounded to precision + 1 significant digits, ties
// to even, "d.ddde+xx"; "inf", "-inf", "nan", "-nan".
std::string FormatScientific(SoftExtended value, int precision);

}  // namespace fieldlab::platform
