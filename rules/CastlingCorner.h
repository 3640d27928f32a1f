#pragma once

#include "BoardState.h"

// The four castlings, in the fixed order of the rights: each rook corner with its side, the
// king's move, the squares that must be empty, where the rook goes and the two flags of its right.
struct CastlingCorner {
    Side side;
    int homeRow;
    int rookColumn;   // the corner the rook starts from
    int kingToColumn; // the king comes from column 5 of homeRow
    int rookToColumn;
    int emptyFrom; // columns emptyFrom..emptyTo of homeRow must be empty
    int emptyTo;
    Flag BoardState::*right;
    Flag BoardState::*pendingRight;
};

inline constexpr int CastlingKingColumn = 5;

inline constexpr CastlingCorner CastlingCorners[4] = {
    {Red, 1, 1, 3, 4, 2, 4, &BoardState::CastleP2QueenSide, &BoardState::PendingCastleP2QueenSide},
    {Red, 1, 8, 7, 6, 6, 7, &BoardState::CastleP2KingSide, &BoardState::PendingCastleP2KingSide},
    {Blue, 8, 1, 3, 4, 2, 4, &BoardState::CastleP1QueenSide, &BoardState::PendingCastleP1QueenSide},
    {Blue, 8, 8, 7, 6, 6, 7, &BoardState::CastleP1KingSide, &BoardState::PendingCastleP1KingSide},
};
