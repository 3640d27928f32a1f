#pragma once

#include "SearchLimits.h"

#include <istream>
#include <optional>

// What the game writes into "crafty.rc" for the chosen level: "st=N" (seconds per move) and
// "sd=N" (search depth). Every other line is an option this starter has no use for.
class StarterSettings {
public:
    std::optional<double> SearchTime;
    std::optional<int> SearchDepth;

    static StarterSettings Read(std::istream& in);

    // The game's levels write: 1 "st=1" and "sd=1", 2 "st=1", 3 "st=10", 4 "st=55", 0 and 5
    // nothing. Strength follows what is written, so that level 1 stays within a beginner's
    // reach, each level up to 4 plays better, and a file without limits gets full strength.
    SearchLimits Limits() const;
};
