#include "ValidMove.h"

#include "CastleCheck.h"
#include "CastlingCorner.h"
#include "DoubleStepBesideEnemyPawn.h"
#include "WorkCell.h"

#include <algorithm>
#include <cstdlib>

namespace {

int Sign(int value) {
    return (value > 0) - (value < 0);
}

// Moves the rook of the first castling of Turn's side whose king move is F -> T, whose committed
// right stands, whose squares are empty in PrevBoard and whose corner holds that side's rook. In
// play the right alone says the rook is at home, but a loaded file or a peer's loaded game can
// carry a right without its rook, and castling must not conjure a rook or delete another piece.
bool CastleRook(BoardState& state, int fromX, int fromY, int x, int y) {
    for (const CastlingCorner& corner : CastlingCorners) {
        if (corner.side != state.Turn)
            continue;
        if (fromX != CastlingKingColumn || fromY != corner.homeRow || x != corner.kingToColumn ||
            y != corner.homeRow || state.*corner.right != FlagTrue)
            continue;
        const PieceCode rook = static_cast<PieceCode>(corner.side == Red ? Rook : -Rook);
        if (state.Board(corner.rookColumn, corner.homeRow) != rook)
            continue;
        bool empty = true;
        for (int column = corner.emptyFrom; column <= corner.emptyTo; ++column)
            if (state.PrevBoard(column, corner.homeRow) != NoPiece)
                empty = false;
        if (!empty)
            continue;
        state.Board(corner.rookColumn, corner.homeRow) = NoPiece;
        state.Board(corner.rookToColumn, corner.homeRow) = rook;
        return true;
    }
    return false;
}

} // namespace

bool ValidMove(BoardState& state, PieceCode piece, std::int16_t x, std::int16_t y,
               const PromotionChooser& choosePromotion) {
    const WorkBoard work(state.Board);
    // Squares in board coordinates; anything off the grid reads as empty.
    auto at = [&work](int column, int row) {
        return WorkCell(work, column + WorkBoard::Offset, row + WorkBoard::Offset);
    };
    const int fromX = state.SelectedX;
    const int fromY = state.SelectedY;
    const int dx = x - fromX;
    const int dy = y - fromY;
    const int adx = std::abs(dx);
    const int ady = std::abs(dy);
    const PieceCode target = at(x, y);

    // Every square strictly between F and T along a straight or diagonal line is empty.
    auto pathClear = [&] {
        const int steps = std::max(adx, ady);
        for (int i = 1; i < steps; ++i)
            if (at(fromX + i * Sign(dx), fromY + i * Sign(dy)) != NoPiece)
                return false;
        return true;
    };

    bool verdict = true;
    if ((target > 0 && piece > 0) || (target < 0 && piece < 0))
        verdict = false;

    // Every test of a kind runs, also after an earlier one refused; only castling overrides.
    switch (std::abs(static_cast<int>(piece))) {
    case King:
        if (ady > 1 || adx > 2)
            verdict = false;
        if (adx == 2) {
            verdict = CastleCheck(state, static_cast<std::int16_t>(x + WorkBoard::Offset),
                                  static_cast<std::int16_t>(y + WorkBoard::Offset));
            if (verdict && !CastleRook(state, fromX, fromY, x, y))
                verdict = false;
        }
        if (verdict)
            for (const CastlingCorner& corner : CastlingCorners)
                if (corner.side == state.Turn)
                    state.*corner.pendingRight = FlagFalse;
        break;
    case Queen: {
        const bool line = adx == ady || dx == 0 || dy == 0;
        if (!line)
            verdict = false;
        if (line && !pathClear())
            verdict = false;
        break;
    }
    case Bishop:
        if (ady != adx)
            verdict = false;
        else if (!pathClear())
            verdict = false;
        break;
    case Knight: {
        const bool jump = (adx == 1 && ady == 2) || (adx == 2 && ady == 1);
        if (!jump)
            verdict = false;
        break;
    }
    case Rook:
        if (dy != 0 && dx != 0)
            verdict = false;
        else if (!pathClear())
            verdict = false;
        if (verdict)
            for (const CastlingCorner& corner : CastlingCorners)
                if (corner.side == state.Turn && fromX == corner.rookColumn &&
                    fromY == corner.homeRow)
                    state.*corner.pendingRight = FlagFalse;
        break;
    case Pawn: {
        const bool blue = piece < 0;
        const int startRow = blue ? 7 : 2;
        const int lastRow = blue ? 1 : 8;
        if (adx > 1)
            verdict = false;
        if (ady > 2)
            verdict = false;
        if (blue ? y >= fromY : y <= fromY)
            verdict = false;
        if (ady == 2 && fromY != startRow)
            verdict = false;
        if (DoubleStepBesideEnemyPawn(work, piece, fromY, x, y))
            verdict = false;
        if (ady == 2 && at(x, blue ? y + 1 : y - 1) != NoPiece)
            verdict = false;
        if (adx == 1 && (blue ? target <= 0 : target >= 0))
            verdict = false;
        if (dx == 0 && target != NoPiece)
            verdict = false;
        if (adx == 1 && ady == 2)
            verdict = false;
        if (verdict && y == lastRow)
            state.PromotePiece = choosePromotion
                                     ? choosePromotion(state.Turn)
                                     : static_cast<PieceCode>(state.Turn == Red ? Queen : -Queen);
        break;
    }
    default:
        break;
    }
    return verdict;
}
