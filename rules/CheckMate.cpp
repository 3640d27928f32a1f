/*
 * Decides whether the side to move has any move that leaves its king safe, stopping at the first
 * one found. CheckMate builds a Search, which copies the squares into a work grid and walks them
 * for pieces of that side. Walks, Jumps and PawnMoves generate targets from the grid, and Trial
 * hands each one to Check, which plays it on a copy of its own. Trials therefore never alter
 * Board, and the grid stays valid for the whole search; only the selection in the shared state is
 * overwritten.
 */
#include "CheckMate.h"

#include "Check.h"
#include "DoubleStepBesideEnemyPawn.h"
#include "WorkBoard.h"

namespace {

struct Step {
    int dColumn;
    int dRow;
};

constexpr Step rookWalks[4] = {{-1, 0}, {+1, 0}, {0, -1}, {0, +1}};
constexpr Step bishopWalks[4] = {{-1, -1}, {+1, -1}, {-1, +1}, {+1, +1}};
constexpr Step knightJumps[8] = {{+1, -2}, {-1, -2}, {+1, +2}, {-1, +2},
                                 {+2, -1}, {-2, -1}, {+2, +1}, {-2, +1}};
constexpr Step kingSteps[8] = {{0, -1},  {0, +1},  {-1, 0},  {+1, 0},
                               {+1, +1}, {+1, -1}, {-1, +1}, {-1, -1}};

bool OnBoard(int column, int row) {
    return column >= 1 && column <= 8 && row >= 1 && row <= 8;
}

class Search {
public:
    explicit Search(BoardState& state) : state(state), work(state.Board) {}

    bool KingsOnly() const {
        for (int column = 1; column <= 8; ++column)
            for (int row = 1; row <= 8; ++row) {
                // Both signs of King pass, so an empty board also counts as kings only.
                const PieceCode code = Cell(column, row);
                if (code != NoPiece && code != King && code != -King)
                    return false;
            }
        return true;
    }

    // True when some piece of the side to move has a move that leaves its king safe.
    bool FindSafeMove() {
        // Without this test any other Turn would be searched as Blue, because the code below
        // compares with Red alone. Returning false makes CheckMate answer FlagTrue.
        if (state.Turn != Red && state.Turn != Blue)
            return false;
        for (int column = 1; column <= 8; ++column)
            for (int row = 1; row <= 8; ++row) {
                const PieceCode code = Cell(column, row);
                // Folds both sides onto the positive kinds: with Turn -1 a code of -5 gives 5, a
                // rook to try, while an enemy 5 gives -5 and fails the range test.
                const int kind = state.Turn == Red ? code : -code;
                if (kind >= King && kind <= Pawn && SafeMoveFrom(column, row, code, kind))
                    return true;
            }
        return false;
    }

private:
    // Squares in board coordinates; two steps beyond the edge still lie in the margin.
    PieceCode Cell(int column, int row) const {
        return work(column + WorkBoard::Offset, row + WorkBoard::Offset);
    }

    // Empty, or a piece of the other side (its king included).
    bool Open(int column, int row) const {
        const PieceCode code = Cell(column, row);
        return state.Turn == Red ? code <= 0 : code >= 0;
    }

    bool Enemy(int column, int row) const {
        const PieceCode code = Cell(column, row);
        return state.Turn == Red ? code < 0 : code > 0;
    }

    // Check empties the square named by SelectedX and SelectedY, so both must be set before the
    // call; otherwise the piece would also remain on its old square and could shield the king.
    bool Trial(int fromColumn, int fromRow, PieceCode code, int column, int row) {
        state.SelectedX = static_cast<std::int16_t>(fromColumn);
        state.SelectedY = static_cast<std::int16_t>(fromRow);
        return Check(state, code, static_cast<std::int16_t>(column),
                     static_cast<std::int16_t>(row)) == FlagFalse;
    }

    // Every open square up to the first occupied one; that one only when it is an enemy.
    template <std::size_t N>
    bool Walks(int column, int row, PieceCode code, const Step (&walks)[N]) {
        for (const Step& walk : walks)
            for (int c = column + walk.dColumn, r = row + walk.dRow; OnBoard(c, r);
                 c += walk.dColumn, r += walk.dRow) {
                if (Open(c, r) && Trial(column, row, code, c, r))
                    return true;
                // An enemy piece has already been tried as a capture by now, and nothing can be
                // reached behind it.
                if (Cell(c, r) != NoPiece)
                    break;
            }
        return false;
    }

    template <std::size_t N>
    bool Jumps(int column, int row, PieceCode code, const Step (&jumps)[N]) {
        for (const Step& jump : jumps) {
            const int c = column + jump.dColumn;
            const int r = row + jump.dRow;
            if (OnBoard(c, r) && Open(c, r) && Trial(column, row, code, c, r))
                return true;
        }
        return false;
    }

    bool PawnMoves(int column, int row, PieceCode code) {
        const int d = state.Turn == Red ? 1 : -1;
        const int startRow = state.Turn == Red ? 2 : 7;
        // A pawn on the last row has no square ahead, hence the bounds test. The double step needs
        // none, since it goes from row 2 to 4 or from 7 to 5.
        if (OnBoard(column, row + d) && Cell(column, row + d) == NoPiece &&
            Trial(column, row, code, column, row + d))
            return true;
        // The move input refuses a double step beside an enemy pawn, so it is no way out here.
        if (row == startRow && Cell(column, row + d) == NoPiece &&
            Cell(column, row + 2 * d) == NoPiece &&
            !DoubleStepBesideEnemyPawn(work, code, row, column, row + 2 * d) &&
            Trial(column, row, code, column, row + 2 * d))
            return true;
        // Enemy rather than Open, because a pawn may go diagonally only to capture.
        for (const int dColumn : {-1, +1})
            if (OnBoard(column + dColumn, row + d) && Enemy(column + dColumn, row + d) &&
                Trial(column, row, code, column + dColumn, row + d))
                return true;
        return false;
    }

    bool SafeMoveFrom(int column, int row, PieceCode code, int kind) {
        switch (kind) {
        case Rook:
            return Walks(column, row, code, rookWalks);
        case Knight:
            return Jumps(column, row, code, knightJumps);
        case Bishop:
            return Walks(column, row, code, bishopWalks);
        case King:
            // Check looks for the king after the trial, so it is the target square that gets
            // tested.
            return Jumps(column, row, code, kingSteps);
        case Queen:
            return Walks(column, row, code, rookWalks) || Walks(column, row, code, bishopWalks);
        case Pawn:
            return PawnMoves(column, row, code);
        default:
            return false;
        }
    }

    BoardState& state;
    const WorkBoard work;
};

} // namespace

Flag CheckMate(BoardState& state) {
    Search search(state);
    // Must come before the search, where a lone king with a safe step would give FlagFalse.
    if (search.KingsOnly())
        return FlagTrue;
    return search.FindSafeMove() ? FlagFalse : FlagTrue;
}
