// SPDX-License-Identifier: MIT
#include "platform/numbers.h"

#include <array>
#include <charconv>
#include <limits>
#include <optional>

namespace fieldlab::platform {

namespace {

// StrToFloat reads this and FloatToStr writes it, so "1,5" written under ',' no longer parses once
// the separator is '.'.
char g_decimal_separator = ',';

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Only the space character counts, so a tab makes a number invalid. The result equals text.size()
// when nothing but blanks remain, which the callers use as their end test.
std::size_t SkipBlanks(std::string_view text, std::size_t i) {
  while (i < text.size() && text[i] == ' ') ++i;
  return i;
}

[[noreturn]] void NotAFloat(std::string_view text) {
  throw ConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

[[noreturn]] void NotAnInteger(std::string_view text) {
  throw ConvertError("'" + std::string(text) + "' is not a valid integer value");
}

// Short decimals (at most 19 digits, exponent within +-27) are a product or quotient of two
// numbers that Extended holds exactly, so one operation rounds them correctly; the general
// conversion is only needed beyond that.
std::optional<Extended> FastDecimal(std::string_view canonical) {
  // Each product is exact: 10^27 = 5^27 * 2^27 and 5^27 < 2^64.
  static constexpr std::array<Extended, 28> kPowers = [] {
    std::array<Extended, 28> powers{};
    powers[0] = 1;
    for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 10;
    return powers;
  }();
  std::size_t i = 0;
  const bool negative = !canonical.empty() && canonical[0] == '-';
  if (negative) ++i;
  std::uint64_t mantissa = 0;
  int digits = 0;
  int exponent = 0;
  bool fraction = false;
  for (; i < canonical.size() && canonical[i] != 'e'; ++i) {
    if (canonical[i] == '.') {
      fraction = true;
      continue;
    }
    // Leading zeros do not use up the 19 digits, but those after the point still lower the
    // exponent: "0.001" ends with mantissa 1 and exponent -3.
    if (mantissa == 0 && canonical[i] == '0') {
      if (fraction) --exponent;
      continue;
    }
    // Nineteen digits stay below 10^19, which is less than 2^64, so the mantissa cannot wrap and
    // Extended holds it exactly.
    if (++digits > 19) return std::nullopt;
    mantissa = mantissa * 10 + static_cast<unsigned>(canonical[i] - '0');
    if (fraction) --exponent;
  }
  if (i < canonical.size()) {
    int written = 0;
    const char* first = canonical.data() + i + 1;
    // std::from_chars accepts a minus but no plus. Reading *first is valid because StrToFloat has
    // already insisted on a digit after the 'e'.
    if (*first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, canonical.data() + canonical.size(), written);
    if (ec != std::errc() || written < -100 || written > 100) return std::nullopt;
    exponent += written;
  }
  // The exponent here already counts the decimals, so "1.5e28" is 15 * 10^27 and still qualifies,
  // while "1e28" does not. A zero mantissa is zero at whatever exponent and keeps its sign.
  if (exponent < -27 || exponent > 27)
    return mantissa == 0 ? std::optional<Extended>(negative ? -Extended(0) : Extended(0))
                         : std::nullopt;
  Extended value = static_cast<Extended>(mantissa);
  // A negative exponent divides by the exact power, since 0.01 and its like have no exact binary
  // form: "1.25" is 125 / 100, rounded once.
  value = exponent >= 0 ? value * kPowers[exponent] : value / kPowers[-exponent];
  return negative ? -value : value;
}

}  // namespace

char DecimalSeparator() {
  return g_decimal_separator;
}
void SetDecimalSeparator(char separator) {
  g_decimal_separator = separator;
}

Extended StrToFloat(std::string_view text) {
  // Check the grammar by hand and hand a canonical form (period, no plus, no blanks) to the
  // exact conversion, which ignores the C locale.
  std::string canonical;
  std::size_t i = SkipBlanks(text, 0);
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') canonical += '-';
    ++i;
  }
  int digits = 0;
  bool separator_seen = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      canonical += c;
      ++digits;
    } else if (c == g_decimal_separator && !separator_seen) {
      // The separator may come first or last (",5" and "5,"), as long as there is a digit
      // somewhere. A second one ends the loop and is then rejected by the check for trailing text.
      separator_seen = true;
      canonical += '.';
    } else {
      break;
    }
  }
  if (digits == 0) NotAFloat(text);
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    canonical += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      canonical += text[i];
      ++i;
    }
    int exponent_digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++exponent_digits) canonical += text[i];
    // An 'e' commits the text to an exponent, so "1e" and "1e+" are errors rather than 1 with
    // something left over.
    if (exponent_digits == 0) NotAFloat(text);
  }
  if (SkipBlanks(text, i) != text.size()) NotAFloat(text);

  if (const auto exact = FastDecimal(canonical)) return *exact;
  // Correctly rounded, to a denormal or zero below the normal range whatever the exponent
  // says ("0,00...01", "100...0e-1"); too large is not a number the program can hold.
  const std::optional<SoftExtended> nearest = ParseDecimal(canonical);
  if (!nearest || isinf(*nearest)) NotAFloat(text);
  return FromSoft(*nearest);
}

std::int32_t StrToInt(std::string_view text) {
  std::size_t i = SkipBlanks(text, 0);
  std::size_t end_of_number = i;
  if (end_of_number < text.size() && (text[end_of_number] == '+' || text[end_of_number] == '-')) {
    ++end_of_number;
  }
  const std::size_t first_digit = end_of_number;
  while (end_of_number < text.size() && IsDigit(text[end_of_number])) ++end_of_number;
  if (end_of_number == first_digit || SkipBlanks(text, end_of_number) != text.size()) {
    NotAnInteger(text);
  }
  // text[i] exists here, because the check above found at least one digit at or after i.
  const bool negative = text[i] == '-';
  std::int64_t magnitude = 0;
  for (std::size_t k = first_digit; k < end_of_number; ++k) {
    magnitude = magnitude * 10 + (text[k] - '0');
    // The bound is 2147483648, one above the largest value, to let "-2147483648" through. Testing
    // after each digit also keeps the 64-bit magnitude from overflowing on long input.
    if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) NotAnInteger(text);
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  // Catches the one case the loop lets pass, 2147483648 without a minus.
  if (value > std::numeric_limits<std::int32_t>::max()) NotAnInteger(text);
  return static_cast<std::int32_t>(value);
}

std::string FloatToStr(Extended value) {
  if (IsNaN(value)) return "NAN";
  if (IsInf(value)) return value > 0 ? "INF" : "-INF";
  // Negative zero compares equal to 0 as well, so it is written without a sign.
  if (value == 0) return "0";

  // Round to 15 significant digits: "-d.dddddddddddddde+xx".
  const std::string scientific = FormatScientific(ToSoft(value), 14);
  const std::string_view sci(scientific);
  const bool negative = sci.front() == '-';
  const std::size_t mantissa_start = negative ? 1 : 0;
  const std::size_t e_pos = sci.find('e');
  std::string digits;
  for (std::size_t k = mantissa_start; k < e_pos; ++k) {
    if (sci[k] != '.') digits += sci[k];
  }
  int exponent = 0;
  // Skips the 'e' and a plus, which std::from_chars would refuse, but leaves a minus in place for
  // it to read.
  std::from_chars(sci.data() + e_pos + (sci[e_pos + 1] == '+' ? 2 : 1), sci.data() + sci.size(),
                  exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  // The exponent is taken after rounding, so 999999999999999.9 has already become
  // 1.00000000000000e+15 and is written "1E15".
  if (exponent < -4 || exponent >= 15) {
    out += digits[0];
    if (digits.size() > 1) {
      out += g_decimal_separator;
      out.append(digits, 1);
    }
    out += 'E';
    out += IntToStr(exponent);
  } else if (exponent < 0) {
    out += '0';
    out += g_decimal_separator;
    // For 0.00123 the exponent is -3, so two zeros go between the separator and "123".
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  } else {
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    // With exponent 3 there are four whole places, so the digits "12" are padded to "1200". For
    // 12.5 the exponent is 1 and the digits "125" split after two.
    if (digits.size() <= whole) {
      out += digits;
      out.append(whole - digits.size(), '0');
    } else {
      out.append(digits, 0, whole);
      out += g_decimal_separator;
      out.append(digits, whole);
    }
  }
  return out;
}

std::string IntToStr(std::int64_t value) {
  // The longest value, -9223372036854775808, takes 20 characters. std::to_chars writes no
  // terminating NUL, so the string is built from the end pointer it returns.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace fieldlab::platform
