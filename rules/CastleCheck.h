#pragma once

#include "BoardState.h"

// The attack side of castling: true when the king of the side to move (Turn 1: Red; any other
// Turn: Blue) is attacked neither on its square nor on the next square toward the destination.
// column and row are the destination in padded coordinates (board + 8); only column is used, to
// choose the direction (a column equal to the king's steps toward the higher column). The
// destination itself and the emptiness of the path are not this test's business. False when the
// side has no king on the squares. Reads Board and Turn only and changes nothing.
bool CastleCheck(const BoardState& state, std::int16_t column, std::int16_t row);
