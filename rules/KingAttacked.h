#pragma once

#include "PieceCode.h"
#include "WorkBoard.h"

// True when an enemy of side attacks the cell (column, row) of work, in padded coordinates: the
// cell where a king of side stands or is about to stand. Eight rays (straight, then diagonal)
// examine only their first occupied cell within the squares; eight single cells a knight's jump
// away look for the enemy knight. side Red means a Red king; any other value a Blue king. Only
// reads work; a cell outside the grid holds nothing.
bool KingAttacked(const WorkBoard& work, int column, int row, Side side);
