#pragma once

#include <string>
#include <string_view>

// The engine's answer file as the game reads it: only its last line counts, and of that line
// only the placement field.
class EngineAnswer {
public:
    // The last line of the file's text: a final line end ends the last line and starts no empty
    // one; CR LF, CR and LF all end lines; an empty text gives an empty line.
    static std::string_view LastLine(std::string_view text);

    // The placement field of "setboard <placement> <side> <castling> <ep>": its last 6
    // characters and its first 9 go, then everything from its first blank. A line too short for
    // a cut keeps what that cut would take.
    static std::string PlacementField(std::string_view line);
};
