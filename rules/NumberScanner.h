#pragma once

#include <cstdint>

// Reads the number at the start of a text the way saved files are read: leading blanks skipped,
// an optional sign, decimal digits, an optional fraction taken to the nearest whole number
// (halves to the even one). Reading stops at the first character that cannot belong to the
// number; a text without one reads as 0. Characters come one at a time, so a line of any length
// is read in constant memory.
class NumberScanner {
public:
    void Feed(char c);

    // The rounded value. A magnitude beyond every field's range is held at Saturated, so a caller
    // that checks its range sees it as too large without any overflow here.
    std::int64_t Value() const;

    static constexpr std::int64_t Saturated = std::int64_t{1} << 40;

private:
    enum class Stage { Blanks, Whole, FirstFraction, Fraction, Done };

    Stage stage = Stage::Blanks;
    bool negative = false;
    std::int64_t magnitude = 0;
    int firstFractionDigit = 0;
    bool laterFractionDigits = false;
};
