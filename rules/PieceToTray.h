#pragma once

#include "BoardGrid.h"

// Puts a just-captured piece into its slot of the capture tray of board. Kings and NoPiece have
// no slot. A pawn beyond the eighth of its side (only from a hand-made position) finds no slot
// and goes nowhere, so no square is ever touched.
void PieceToTray(BoardGrid& board, PieceCode code);
