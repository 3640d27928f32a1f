#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Numbers as the settings and the saved files hold them.

// Reads text as a decimal number: blanks and tabs anywhere are ignored, an optional sign, digits
// with an optional fractional part; reading stops at the first character that cannot continue the
// number, and text without a number reads as 0. A number beyond the range of double reads as
// an infinity of its sign.
double Val(std::string_view text);

// Nearest whole number, halves to the even one.
double RoundHalfEven(double value);

// Rounds value (halves to even) into result. Returns 0 on success; non-zero, with result left as
// it was, when the rounded value does not fit.
int RoundToInt16(double value, std::int16_t& result);
int RoundToInt32(double value, std::int32_t& result);
// Rounds value (halves to even) to 32 bits, a value beyond them to the end it passed, so that a
// count taken at its limit stays there; not a number gives 0. A plain cast of such a value is
// undefined.
std::int32_t RoundToInt32Clamped(double value);

// The written form of a number: a blank before it when not negative, a minus sign otherwise.
std::string NumberText(long long value);
