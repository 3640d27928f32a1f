#include "Check.h"

#include "FindKing.h"
#include "KingAttacked.h"
#include "WorkCell.h"

Flag Check(const BoardState& state, PieceCode piece, std::int16_t x, std::int16_t y) {
    WorkBoard work(state.Board);
    if (piece != NoMove) {
        // The from-square first, so that a trial onto its own square leaves the piece there.
        SetWorkCell(work, state.SelectedX + WorkBoard::Offset, state.SelectedY + WorkBoard::Offset,
                    NoPiece);
        SetWorkCell(work, x + WorkBoard::Offset, y + WorkBoard::Offset, piece);
    }
    const Side side = state.Turn == Red ? Red : Blue;
    int column = 0;
    int row = 0;
    if (!FindKing(work, side, column, row))
        return FlagTrue;
    return KingAttacked(work, column, row, side) ? FlagTrue : FlagFalse;
}
