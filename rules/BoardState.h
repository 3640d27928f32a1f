#pragma once

#include "BoardGrid.h"
#include "PieceCode.h"

// The part of a program's shared state that the rules read and write. Each program's
// Declarations extends it; nothing here is global.
class BoardState {
public:
    BoardGrid Board;
    BoardGrid PrevBoard;
    Side Turn = 0;
    std::int16_t SelectedX = 0;
    std::int16_t SelectedY = 0;

    // Committed rights for the rooks on (1,1), (8,1), (1,8), (8,8), always in this order.
    Flag CastleP2QueenSide = 0;
    Flag CastleP2KingSide = 0;
    Flag CastleP1QueenSide = 0;
    Flag CastleP1KingSide = 0;
    // The same rights as the move being entered would leave them.
    Flag PendingCastleP2QueenSide = 0;
    Flag PendingCastleP2KingSide = 0;
    Flag PendingCastleP1QueenSide = 0;
    Flag PendingCastleP1KingSide = 0;

    PieceCode PromotePiece = NoPiece;
    // 0 when the side to move is checkmated, -1 when it is stalemated.
    Flag IsStaleMate = 0;
};
