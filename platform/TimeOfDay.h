#pragma once

#include <cstdint>
#include <functional>

// The time of day and the clock that waits are measured on.
class TimeOfDay {
public:
    // Seconds since local midnight, with their fraction (0 <= value < 86400).
    static double Seconds();
    // The same in whole seconds, halves to the even one: what the game's clocks count from.
    static std::int32_t RoundedSeconds();

    // Replaces the time of day for tests (for example to cross midnight); an empty source
    // puts the system clock back.
    static void SetSource(std::function<double()> source);

    // Seconds on a steady clock from an arbitrary start: elapsed time for waits, unaffected by
    // midnight or by changes of the system time.
    static double Steady();

    // Seconds from the time of day earlier to now, counted across midnight.
    static double SecondsSince(double earlier);

private:
    static std::function<double()>& Source();
};
