#pragma once

#include "BoardGrid.h"
#include "PieceLetter.h"

#include <QStringList>

// Boards written as eight rows of eight characters, row 1 first: a piece letter of the position
// line or "." for an empty square. Independent of the decoder, so that tests can check it.
inline BoardGrid BoardFromRows(const QStringList& rows) {
    BoardGrid board;
    for (int row = 1; row <= 8 && row <= rows.size(); ++row)
        for (int column = 1; column <= 8 && column <= rows[row - 1].size(); ++column)
            board(column, row) = LetterPiece(rows[row - 1][column - 1].toLatin1());
    return board;
}

inline QStringList RowsOf(const BoardGrid& board) {
    QStringList rows;
    for (int row = 1; row <= 8; ++row) {
        QString text;
        for (int column = 1; column <= 8; ++column) {
            const char letter = PieceLetter(board(column, row));
            text += letter ? QChar(letter) : QChar('.');
        }
        rows << text;
    }
    return rows;
}

inline const QStringList StartRows = {"rnbqkbnr", "pppppppp", "........", "........",
                                      "........", "........", "PPPPPPPP", "RNBQKBNR"};
