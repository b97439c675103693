// SPDX-License-Identifier: MIT
#pragma once
// Number texts: what the user types and what the program shows. Independent of the C locale;
// the decimal separator is the program's own setting, taken from the system locale at start-up.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/extended.h"

namespace fieldlab::platform {

char DecimalSeparator();
void SetDecimalSeparator(char separator);

// Optional blanks, optional sign, digits with at most one decimal separator, optional exponent,
// optional blanks. Anything else raises ConvertError "'<text>' is not a valid floating point
// value"; so does a magnitude beyond the Extended range.
Extended StrToFloat(std::string_view text);

// Optional blanks, optional sign, decimal digits, optional blanks; the value must fit a 32-bit
// integer. Otherwise ConvertError "'<text>' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);

// 15 significant digits, trailing zeros dropped; fixed notation from 0.0001 to below 1e15 in
// magnitude, otherwise d,dddE-x.
std::string FloatToStr(Extended value);

std::string IntToStr(std::int64_t value);

}  // namespace fieldlab::platform
