#include "CastleCheck.h"

#include "FindKing.h"
#include "KingAttacked.h"

bool CastleCheck(const BoardState& state, std::int16_t column, std::int16_t /*row*/) {
    bool attacked = false;
    WorkBoard work(state.Board);
    const Side side = state.Turn == Red ? Red : Blue;
    int kingColumn = 0;
    int kingRow = 0;
    if (!FindKing(work, side, kingColumn, kingRow))
        return false;

    if (KingAttacked(work, kingColumn, kingRow, side))
        attacked = true;

    // The king steps over whatever stands next to it: an occupied path is refused by the
    // castling patterns, not here. From the edge columns the step lands in the margin.
    const PieceCode king = work(kingColumn, kingRow);
    work(kingColumn, kingRow) = NoPiece;
    kingColumn += column < kingColumn ? -1 : 1;
    work(kingColumn, kingRow) = king;

    if (KingAttacked(work, kingColumn, kingRow, side))
        attacked = true;
    return !attacked;
}
