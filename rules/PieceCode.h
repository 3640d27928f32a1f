#pragma once

#include <cstdint>

// A piece's magnitude is its kind, its sign its side: positive codes are Red (player 2),
// negative codes Blue (player 1).
using PieceCode = std::int16_t;
using Side = std::int16_t;
// Every flag of the game state is -1 for true and 0 for false, as the saved files expect.
using Flag = std::int16_t;

inline constexpr Flag FlagTrue = -1;
inline constexpr Flag FlagFalse = 0;

inline constexpr PieceCode NoPiece = 0;
inline constexpr PieceCode King = 1;
inline constexpr PieceCode Queen = 2;
inline constexpr PieceCode Bishop = 3;
inline constexpr PieceCode Knight = 4;
inline constexpr PieceCode Rook = 5;
inline constexpr PieceCode Pawn = 6;

// A code some piece has, or NoPiece. Anything else would stand on a square unseen (no picture
// draws it) and yet be selected, moved and capture, so neither a file nor a message brings it in.
inline constexpr bool IsPieceCode(std::int64_t code) {
    return code >= -Pawn && code <= Pawn;
}

// Passed to Check in place of a piece to test the position as it stands; never stored in a cell.
inline constexpr PieceCode NoMove = -99;

inline constexpr Side Red = 1;
inline constexpr Side Blue = -1;
