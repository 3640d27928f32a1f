/*
 * Turns text into doubles and doubles into integers or text. Val first filters the text into a
 * bare number, then parses that independently of the locale. The integer conversions share one
 * rounding rule and one range check made before the cast, and the clamped form builds on the
 * refusing one.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

double Val(std::string_view text) {
    std::string number;
    bool sign = false; // a sign, digit or point has been seen: no sign may follow
    bool point = false;
    bool digits = false;
    for (char c : text) {
        if (c == ' ' || c == '\t')
            continue;
        // A plus is dropped because from_chars accepts none, so the flag has to remember it: "+-5"
        // stops at the minus and reads as 0.
        if ((c == '+' || c == '-') && !sign && number.empty()) {
            sign = true;
            if (c == '-')
                number += c;
        } else if (c >= '0' && c <= '9') {
            sign = true;
            digits = true;
            number += c;
        } else if (c == '.' && !point) {
            sign = true;
            point = true;
            number += c;
        } else {
            break;
        }
    }
    if (!digits)
        return 0.0;
    if (number.back() == '.')
        number.pop_back();
    double value = 0.0;
    const char* begin = number.data();
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Too small to tell from zero, or too large for a double.
        const bool negative = number.front() == '-';
        // from_chars leaves value unchanged on a range error, so the text decides: a first nonzero
        // digit behind the point means too small. Without a point, find gives npos, which no
        // position exceeds, so the number counts as large.
        const bool tiny = number.find_first_of("123456789") > number.find('.');
        if (tiny)
            return 0.0;
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
    }
    if (error != std::errc() || stop != end)
        return 0.0;
    return value;
}

double RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double difference = value - floor;
    if (difference < 0.5)
        return floor;
    if (difference > 0.5)
        return floor + 1.0;
    // On a tie the even neighbour wins: 2.5 has floor 2 and gives 2, -2.5 has floor -3 and gives
    // -2.
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

namespace {

template <typename Integer> int RoundInto(double value, Integer& result) {
    if (!std::isfinite(value))
        return 1;
    const double rounded = RoundHalfEven(value);
    // The limits apply to the rounded value: for 16 bits 32767.4 fits, 32767.5 becomes 32768 and
    // is refused.
    if (rounded < static_cast<double>(std::numeric_limits<Integer>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<Integer>::max()))
        return 1;
    result = static_cast<Integer>(rounded);
    return 0;
}

} // namespace

int RoundToInt16(double value, std::int16_t& result) {
    return RoundInto(value, result);
}

int RoundToInt32(double value, std::int32_t& result) {
    return RoundInto(value, result);
}

std::int32_t RoundToInt32Clamped(double value) {
    std::int32_t result = 0;
    // NaN is refused with result still 0.
    if (RoundToInt32(value, result) == 0 || std::isnan(value))
        return result;
    return value < 0 ? std::numeric_limits<std::int32_t>::min()
                     : std::numeric_limits<std::int32_t>::max();
}

std::string NumberText(long long value) {
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}
