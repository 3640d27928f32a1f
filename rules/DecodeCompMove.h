#pragma once

#include "BoardGrid.h"

#include <functional>
#include <string_view>

// Called once for every character of a placement field that is neither "/", a digit 1..9 nor
// a piece letter; the square it stood for keeps its contents.
using BadCharacterReport = std::function<void(char)>;

// Writes the placement field at the start of text into the squares of board. A piece that the
// new position covers with a piece of the other side goes into the capture tray; a piece whose
// square becomes empty just leaves. Decoding ends after the eighth "/" or at the end of text;
// squares not described keep their contents, and letters beyond column 8 of a row are ignored.
void DecodeCompMove(BoardGrid& board, std::string_view text,
                    const BadCharacterReport& reportBadCharacter);
