// SPDX-License-Identifier: MIT
#pragma once
// The C form of number texts (a period, no locale) that the layout files, the report and the
// readout use: byte for byte what std::to_chars and std::from_chars give on x86-64 Linux, in
// the program's own exact code, since not every standard library has the floating-point ones.
#include <charconv>
#include <string>

namespace fieldlab::platform {

// What std::to_chars(first, last, value) writes: the fewest digits that read back as the same
// Single (the nearest such, ties to even), in fixed notation when that is no longer than the
// scientific one ("1e+06", "123456", "1.5e-05", "0.0001"); a whole number in fixed notation
// with all its digits ("12345678848"). "inf", "-inf", "nan", "-nan"; "-0" for negative zero.
std::string ShortestText(float value);

// What std::to_chars(first, last, value, std::chars_format::fixed, places) writes: the exact
// value rounded to `places` decimals, ties to even, "-" for a negative sign (also of a zero or a
// value that rounds to zero). places >= 0.
std::string FixedText(double value, int places);

// What std::from_chars(first, last, value) does for a Single: the longest prefix of the form
// [-]digits[.digits][(e|E)[+|-]digits], "inf", "infinity" or "nan", "nan(chars)" (any case),
// correctly rounded. A result beyond the range, or a non-zero one that rounds to zero, gives
// std::errc::result_out_of_range; no number at all std::errc::invalid_argument. In both cases
// value is left as it was.
std::from_chars_result FromChars(const char* first, const char* last, float& value);

}  // namespace fieldlab::platform
