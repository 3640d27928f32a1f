/*
 * Parses a number one character at a time through stages that only move forward. Feed collects the
 * whole part and just enough of the fraction to round it; Value does the rounding without changing
 * the scanner.
 */
#include "NumberScanner.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

void NumberScanner::Feed(char c) {
    switch (stage) {
    case Stage::Blanks:
        if (c == ' ' || c == '\t')
            return;
        // Leaving Blanks before the sign test allows one sign only: in "+-5" the minus ends the
        // reading and the value is 0.
        stage = Stage::Whole;
        if (c == '-' || c == '+') {
            negative = c == '-';
            return;
        }
        [[fallthrough]];
    case Stage::Whole:
        if (IsDigit(c)) {
            magnitude = magnitude * 10 + (c - '0');
            // Clamping after every digit keeps the next multiplication by ten well inside 64 bits.
            if (magnitude > Saturated)
                magnitude = Saturated;
        } else if (c == '.') {
            stage = Stage::FirstFraction;
        } else {
            stage = Stage::Done;
        }
        return;
    case Stage::FirstFraction:
        if (IsDigit(c)) {
            firstFractionDigit = c - '0';
            stage = Stage::Fraction;
        } else {
            stage = Stage::Done;
        }
        return;
    case Stage::Fraction:
        if (IsDigit(c))
            laterFractionDigits = laterFractionDigits || c != '0';
        else
            stage = Stage::Done;
        return;
    case Stage::Done:
        return;
    }
}

std::int64_t NumberScanner::Value() const {
    std::int64_t rounded = magnitude;
    const bool aboveHalf =
        firstFractionDigit > 5 || (firstFractionDigit == 5 && laterFractionDigits);
    const bool exactHalf = firstFractionDigit == 5 && !laterFractionDigits;
    // So 2.5 gives 2, 3.5 gives 4 and 2.51 gives 3; the sign is applied afterwards, so -2.5 gives
    // -2.
    if (aboveHalf || (exactHalf && rounded % 2 == 1))
        ++rounded;
    return negative ? -rounded : rounded;
}
