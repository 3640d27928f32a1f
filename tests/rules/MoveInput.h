#pragma once

#include "BoardState.h"
#include "Check.h"
#include "ValidMove.h"

#include <cstdlib>
#include <optional>

// What the board's move input makes of a position, move by move: a piece of the side to move is
// selected, Board is copied into PrevBoard, ValidMove judges the move and Check the king it
// leaves; each move on a fresh copy. The checkmate search is held against this.
namespace MoveInput {

struct Move {
    int FromX, FromY, ToX, ToY;
};

// A first click on this square takes up the piece there.
inline bool Selects(const BoardState& position, int column, int row) {
    const PieceCode piece = position.Board(column, row);
    return (piece > 0 && position.Turn == Red) || (piece < 0 && position.Turn == Blue);
}

// Whether the move input accepts from -> to, the promotion answered with a queen.
inline bool Accepts(const BoardState& position, int fromX, int fromY, int toX, int toY) {
    if (!Selects(position, fromX, fromY))
        return false;
    BoardState state = position;
    const PieceCode piece = state.Board(fromX, fromY);
    state.SelectedX = static_cast<std::int16_t>(fromX);
    state.SelectedY = static_cast<std::int16_t>(fromY);
    state.PrevBoard = state.Board;
    const auto x = static_cast<std::int16_t>(toX);
    const auto y = static_cast<std::int16_t>(toY);
    if (!ValidMove(state, piece, x, y,
                   [](Side turn) { return static_cast<PieceCode>(turn == Red ? Queen : -Queen); }))
        return false;
    return Check(state, piece, x, y) == FlagFalse;
}

// The first move the move input accepts, castling left out (the search never tries it); nothing
// when it accepts none.
inline std::optional<Move> FirstAccepted(const BoardState& position) {
    for (int fromX = 1; fromX <= 8; ++fromX)
        for (int fromY = 1; fromY <= 8; ++fromY) {
            if (!Selects(position, fromX, fromY))
                continue;
            for (int toX = 1; toX <= 8; ++toX)
                for (int toY = 1; toY <= 8; ++toY) {
                    const bool castling = std::abs(position.Board(fromX, fromY)) == King &&
                                          std::abs(toX - fromX) == 2;
                    if (!castling && Accepts(position, fromX, fromY, toX, toY))
                        return Move{fromX, fromY, toX, toY};
                }
        }
    return std::nullopt;
}

} // namespace MoveInput
