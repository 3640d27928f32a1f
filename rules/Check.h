#pragma once

#include "BoardState.h"

// Whether the king of the side to move (Turn 1: the Red king; any other Turn: the Blue king)
// is attacked after one trial move, or in the position as it stands when piece is NoMove.
// The trial empties the from-square (SelectedX, SelectedY) and then puts piece on the target
// (x, y), both on a private copy of the squares: nothing of state changes. A side without a king
// on the squares counts as in check. A from-square or target beyond the work grid (only from a
// damaged selection) leaves that cell of the copy as it was. FlagTrue or FlagFalse.
Flag Check(const BoardState& state, PieceCode piece, std::int16_t x, std::int16_t y);
