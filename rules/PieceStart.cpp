/*
 * Resets rights, clears both grids and lays out the armies, Red on rows 1 and 2, Blue on rows 7
 * and 8.
 */
#include "PieceStart.h"

void PieceStart(BoardState& state) {
    state.CastleP2QueenSide = FlagTrue;
    state.CastleP2KingSide = FlagTrue;
    state.CastleP1QueenSide = FlagTrue;
    state.CastleP1KingSide = FlagTrue;
    state.PendingCastleP2QueenSide = FlagTrue;
    state.PendingCastleP2KingSide = FlagTrue;
    state.PendingCastleP1QueenSide = FlagTrue;
    state.PendingCastleP1KingSide = FlagTrue;

    for (int column = 1; column <= 12; ++column)
        for (int row = 1; row <= 8; ++row) {
            state.PrevBoard(column, row) = NoPiece;
            state.Board(column, row) = NoPiece;
        }

    // Entry 0 is filler, so a board column indexes the table directly.
    static constexpr PieceCode backRank[9] = {NoPiece, Rook, Knight, Bishop, Queen,
                                              King,    Bishop, Knight, Rook};
    for (int column = 1; column <= 8; ++column) {
        state.Board(column, 1) = backRank[column];
        state.Board(column, 8) = static_cast<PieceCode>(-backRank[column]);
        state.Board(column, 2) = Pawn;
        state.Board(column, 7) = -Pawn;
    }

    // The copy has to follow the placement, since both grids were just cleared; castling in
    // ValidMove looks for empty squares in PrevBoard, not Board.
    for (int column = 1; column <= 8; ++column)
        for (int row = 1; row <= 8; ++row)
            state.PrevBoard(column, row) = state.Board(column, row);
}
