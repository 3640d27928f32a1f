#pragma once

#include "BoardState.h"

#include <string>
#include <string_view>

// The position the starter was asked to play, in the game's own board model, and what the
// starter does with it: check that Stockfish can take it, write it as a FEN, apply the engine's
// move and write the answer line.
class StarterPosition {
public:
    // The fields after "setboard ": placement, side letter ("w" or "b"), castling letters. A
    // castling right whose king or rook is not at home is dropped: it could not be used anyway.
    // Throws StarterFailure when the fields cannot be read.
    static StarterPosition FromSetboard(std::string_view fields);

    Side Turn() const { return State.Turn; }
    void SetTurn(Side side) { State.Turn = side; }
    const BoardState& Board() const { return State; }

    // Empty when Stockfish can take the position, else why not, in the player's words.
    std::string Problem() const;
    // Whether the king of side stands attacked.
    bool InCheck(Side side) const;
    // Without an en-passant square: this chess has no en passant.
    std::string Fen() const;
    // "setboard ", the position line, castling "-" when none is held, en-passant field "-".
    std::string SetboardLine() const;

    // Plays a move written in the engine's notation ("e2e4", "e7e8q", castling as the king's
    // two-square move) for the side to move and hands the turn over. Returns a short record of
    // the move. Throws StarterFailure when the move does not fit the position.
    std::string ApplyMove(std::string_view move);

private:
    bool Attacked(int column, int row, Side by) const;
    void DropUnfitCastling();

    BoardState State;
};
