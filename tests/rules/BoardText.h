#pragma once

#include "BoardState.h"

#include <QString>
#include <QtGlobal>
#include <cctype>
#include <string>
#include <string_view>

// Positions for the rule tests, written compactly in one of two forms:
//  - the placement field of a FEN, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR": eight groups
//    split by '/', row 1 (Red's back rank) first and column 1 first within a group, digits
//    counting empty squares;
//  - a list of pieces with their squares, "k54 Q45": a Red king on column 5 row 4 and a Blue
//    queen on column 4 row 5.
// Lower case letters are Red (positive codes), upper case Blue: k q b n r p.
namespace BoardText {

inline PieceCode CodeFromLetter(char letter) {
    PieceCode kind = NoPiece;
    switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'k':
        kind = King;
        break;
    case 'q':
        kind = Queen;
        break;
    case 'b':
        kind = Bishop;
        break;
    case 'n':
        kind = Knight;
        break;
    case 'r':
        kind = Rook;
        break;
    case 'p':
        kind = Pawn;
        break;
    default:
        qFatal("BoardText: no piece letter '%c'", letter);
    }
    return static_cast<PieceCode>(std::islower(static_cast<unsigned char>(letter)) ? kind : -kind);
}

inline char LetterFromCode(PieceCode code) {
    static constexpr char letters[] = "?kqbnrp";
    const int kind = code < 0 ? -code : code;
    if (kind < 1 || kind > 6)
        return '?';
    const char letter = letters[kind];
    return code > 0 ? letter : static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

inline BoardGrid FromText(std::string_view text) {
    BoardGrid board;
    if (text.find('/') != std::string_view::npos) {
        int column = 1;
        int row = 1;
        for (const char ch : text) {
            if (ch == '/') {
                if (column != 9)
                    qFatal("BoardText: row %d is not 8 squares wide", row);
                ++row;
                column = 1;
            } else if (ch >= '1' && ch <= '8') {
                column += ch - '0';
            } else {
                if (column > 8 || row > 8)
                    qFatal("BoardText: piece beyond the squares");
                board(column++, row) = CodeFromLetter(ch);
            }
        }
        if (row != 8 || column != 9)
            qFatal("BoardText: placement is not 8 rows of 8");
        return board;
    }
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        if (i + 2 >= text.size() || text[i + 1] < '1' || text[i + 1] > '8' || text[i + 2] < '1' ||
            text[i + 2] > '8')
            qFatal("BoardText: bad piece entry at %d", static_cast<int>(i));
        board(text[i + 1] - '0', text[i + 2] - '0') = CodeFromLetter(text[i]);
        i += 3;
    }
    return board;
}

// The squares back in FEN form ('?' for a code that is no piece), for failure messages.
inline std::string ToText(const BoardGrid& board) {
    std::string text;
    for (int row = 1; row <= 8; ++row) {
        int empty = 0;
        for (int column = 1; column <= 8; ++column) {
            const PieceCode code = board(column, row);
            if (code == NoPiece) {
                ++empty;
                continue;
            }
            if (empty)
                text += static_cast<char>('0' + empty);
            empty = 0;
            text += LetterFromCode(code);
        }
        if (empty)
            text += static_cast<char>('0' + empty);
        if (row < 8)
            text += '/';
    }
    return text;
}

// One entry of the piece list form, with a leading blank: Piece('k', 5, 4) is " k54".
inline QString Piece(char letter, int column, int row) {
    return QStringLiteral(" %1%2%3").arg(QChar(letter)).arg(column).arg(row);
}

// A state whose Board and PrevBoard both hold the position, as the move input leaves them.
inline BoardState State(std::string_view text, Side turn) {
    BoardState state;
    state.Board = FromText(text);
    state.PrevBoard = state.Board;
    state.Turn = turn;
    return state;
}

// The 64 squares as 'x' where accepted(column, row) holds and '.' elsewhere, in FEN row order.
template <typename Predicate> std::string Map(Predicate accepted) {
    std::string text;
    for (int row = 1; row <= 8; ++row) {
        for (int column = 1; column <= 8; ++column)
            text += accepted(column, row) ? 'x' : '.';
        if (row < 8)
            text += '/';
    }
    return text;
}

} // namespace BoardText
