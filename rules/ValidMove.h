#pragma once

#include "BoardState.h"

#include <functional>

// Asks the player what a pawn reaching the last row becomes. It gets Turn (the side whose pawn
// is promoted) and returns the signed code of the chosen piece: Queen, Rook, Bishop or Knight,
// positive when Turn is Red (1), negative otherwise. It must not return before the choice is made;
// there is no cancel.
using PromotionChooser = std::function<PieceCode(Side turn)>;

// The movement rule of the selected piece from (SelectedX, SelectedY) to (x, y): no capture of an
// own piece, each kind's geometry and blocking, castling, and the pawn's steps (no en passant; no
// double step onto a square beside an enemy pawn). Whether the mover's king is left attacked is
// Check's business, asked afterwards. piece is the code standing on the from-square. The caller
// has just copied Board into PrevBoard; the castling squares are read from PrevBoard.
//
// Side effects, never undone here: a castling moves its rook on Board at once; an accepted king
// move clears both pending rights of the side named by Turn; an accepted rook move from its home
// corner clears that corner's pending right; an accepted pawn move to the last row asks
// choosePromotion once and stores its answer in PromotePiece (an empty chooser counts as the
// queen, the chooser's preselected answer).
bool ValidMove(BoardState& state, PieceCode piece, std::int16_t x, std::int16_t y,
               const PromotionChooser& choosePromotion);
