// SPDX-License-Identifier: MIT
// Number texts: parsing arbitrary bytes never fails other than with ConvertError, and the texts
// the program shows read back as the value they show. Built once per extended type
// (fuzz_numbers_soft with the software one), both checked against the C library's strtold.
//
// Input: one control byte (bit 0: decimal separator comma or period; bits 1-2: what the rest
// is), then either a text or the bits of a Single, a Double or an Extended.
#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "platform/extended.h"
#include "platform/numbers.h"

namespace {

using fieldlab::platform::ConvertError;
using fieldlab::platform::Extended;
using fieldlab::platform::FloatToStr;
using fieldlab::platform::SoftExtended;
using fieldlab::platform::StrToFloat;
using fieldlab::platform::StrToInt;

[[noreturn]] void Violated(const char* what, const std::string& detail) {
  std::fprintf(stderr, "property violated: %s: %s\n", what, detail.c_str());
  __builtin_trap();
}

bool IsFinite(Extended v) {
  return !fieldlab::platform::IsNaN(v) && !fieldlab::platform::IsInf(v);
}

// The same 80 bits, the sign of zero included, as the C library's long double.
bool SameBits(long double expected, Extended actual) {
  const SoftExtended soft = fieldlab::platform::ToSoft(actual);
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;
  std::memcpy(&significand, &expected, 8);
  std::memcpy(&sign_exponent, reinterpret_cast<const unsigned char*>(&expected) + 8, 2);
  return soft.Significand() == significand && soft.SignExponent() == sign_exponent;
}

// A text that FloatToStr made must parse, and showing the parsed value again gives the same text.
Extended ReadBack(const std::string& shown) {
  Extended back = 0;
  try {
    back = StrToFloat(shown);
  } catch (const ConvertError&) {
    Violated("FloatToStr text does not parse", shown);
  }
  const std::string again = FloatToStr(back);
  if (again != shown) Violated("FloatToStr text is not a fixed point", shown + " -> " + again);
  return back;
}

void CheckText(std::string_view text) {
  bool is_float = false;
  Extended value = 0;
  try {
    value = StrToFloat(text);
    is_float = true;
  } catch (const ConvertError&) {
  }
  if (is_float) {
    if (!IsFinite(value)) Violated("StrToFloat gave a non-finite value", std::string(text));
    // Correctly rounded: the C library in the C locale reads every accepted text the same way
    // once the separator is a period.
    std::string c_text(text);
    for (char& ch : c_text) {
      if (ch == fieldlab::platform::DecimalSeparator()) ch = '.';
    }
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    if (!SameBits(strtold_l(c_text.c_str(), nullptr, c_locale), value)) {
      Violated("StrToFloat is not correctly rounded", c_text);
    }
    ReadBack(FloatToStr(value));
  }
  try {
    const std::int32_t n = StrToInt(text);
    // Every integer text is also a number text, and an int32 is exact in Extended.
    if (!is_float || value != n) Violated("StrToInt and StrToFloat disagree", std::string(text));
  } catch (const ConvertError&) {
  }
}

template <typename T>
T FromBytes(const std::uint8_t* data, std::size_t size) {
  unsigned char bytes[sizeof(T)] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// The 80-bit format has encodings that no arithmetic produces (unnormals, pseudo-denormals);
// make the explicit integer bit agree with the exponent so that only real values are tried.
Extended CanonicalExtended(const std::uint8_t* data, std::size_t size) {
  unsigned char bytes[10] = {};
  std::memcpy(bytes, data, size < 10 ? size : 10);
  const bool denormal_or_zero = (bytes[9] & 0x7F) == 0 && bytes[8] == 0;
  bytes[7] = denormal_or_zero ? (bytes[7] & 0x7F) : (bytes[7] | 0x80);
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&sign_exponent, bytes + 8, 2);
  return fieldlab::platform::FromSoft(SoftExtended::FromBits(sign_exponent, significand));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fieldlab::platform::SetDecimalSeparator((data[0] & 1) ? '.' : ',');
  const int mode = (data[0] >> 1) & 3;
  ++data;
  --size;
  switch (mode) {
    case 0:
      CheckText(std::string_view(reinterpret_cast<const char*>(data), size));
      break;
    case 1: {
      // 15 digits always suffice for a Single: the text read back and stored as a Single is the
      // same Single (not the same Extended: the text is rounded to 15 digits).
      const float x = FromBytes<float>(data, size);
      if (!std::isfinite(x)) break;
      const std::string shown = FloatToStr(x);
      const Extended back = ReadBack(shown);
      if (static_cast<float>(back) != x) Violated("Single does not round-trip", shown);
      break;
    }
    case 2: {
      // 15 digits do not identify every Double, so only the text is required to be stable.
      const double x = FromBytes<double>(data, size);
      if (std::isfinite(x)) ReadBack(FloatToStr(x));
      break;
    }
    default: {
      const Extended x = CanonicalExtended(data, size);
      if (IsFinite(x)) ReadBack(FloatToStr(x));
      break;
    }
  }
  return 0;
}
