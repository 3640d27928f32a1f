#pragma once

#include "BoardState.h"

// Sets up a new game's position in Board and PrevBoard (tray emptied) and all eight castling
// rights; Turn, the selection and everything else stay as they are.
void PieceStart(BoardState& state);
