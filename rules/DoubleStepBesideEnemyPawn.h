#pragma once

#include "PieceCode.h"
#include "WorkBoard.h"

// The pawn's double step that this game refuses: pawn (its code gives the side) goes two rows from
// fromRow, its start row, to (x, y), and the square left or right of the target holds a pawn of
// the other side; any other enemy piece there does not matter. Squares in board coordinates, read
// from work, so a neighbour beyond the edge reads as empty. The movement rule refuses such a step
// and the checkmate search does not count it, so both agree on which moves a player has.
bool DoubleStepBesideEnemyPawn(const WorkBoard& work, PieceCode pawn, int fromRow, int x, int y);
