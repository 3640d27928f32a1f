#pragma once

#include <stdexcept>
#include <string>

// Anything that stops the starter from answering. The text is written for the player, who reads
// it in the game's message box, so it says what went wrong in plain words.
class StarterFailure : public std::runtime_error {
public:
    explicit StarterFailure(const std::string& text) : std::runtime_error(text) {}
};
