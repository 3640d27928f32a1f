#pragma once

#include "PieceCode.h"

// The letters of the engine's position line: lower case for Red (the engine's black), upper case
// for Blue (its white).
inline char PieceLetter(PieceCode code) {
    static constexpr char letters[] = "kqbnrp";
    if (code >= King && code <= Pawn)
        return letters[code - 1];
    if (code <= -King && code >= -Pawn)
        return static_cast<char>(letters[-code - 1] - 'a' + 'A');
    return '\0';
}

// NoPiece for any character that names no piece.
inline PieceCode LetterPiece(char letter) {
    switch (letter) {
    case 'k':
        return King;
    case 'q':
        return Queen;
    case 'b':
        return Bishop;
    case 'n':
        return Knight;
    case 'r':
        return Rook;
    case 'p':
        return Pawn;
    case 'K':
        return -King;
    case 'Q':
        return -Queen;
    case 'B':
        return -Bishop;
    case 'N':
        return -Knight;
    case 'R':
        return -Rook;
    case 'P':
        return -Pawn;
    default:
        return NoPiece;
    }
}
