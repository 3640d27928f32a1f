/*
 * Files a captured piece by its sign and kind: Red officers in column 9 and pawns in 10, Blue in
 * 11 and 12.
 */
#include "PieceToTray.h"

void PieceToTray(BoardGrid& board, PieceCode code) {
    if (code == NoPiece)
        return;
    const int officerColumn = code > 0 ? 9 : 11;
    const int pawnColumn = officerColumn + 1;
    const int kind = code > 0 ? code : -code;

    // Each officer kind but the queen owns two rows; the second is overwritten once both are full.
    auto pairSlot = [&](int firstRow) {
        // The first Red rook goes to row 6 of column 9, the second and any later one to row 7.
        board(officerColumn, board(officerColumn, firstRow) == NoPiece ? firstRow : firstRow + 1) =
            code;
    };
    switch (kind) {
    case Queen:
        board(officerColumn, 1) = code;
        break;
    case Bishop:
        pairSlot(2);
        break;
    case Knight:
        pairSlot(4);
        break;
    case Rook:
        pairSlot(6);
        break;
    case Pawn:
        // Pawns take the lowest free row, so existing entries are never overwritten.
        for (int row = 1; row <= 8; ++row)
            if (board(pawnColumn, row) == NoPiece) {
                board(pawnColumn, row) = code;
                break;
            }
        break;
    default:
        break;
    }
}
