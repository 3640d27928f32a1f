#pragma once

#include "PieceCode.h"
#include "WorkBoard.h"

// Looks for the king of side on the squares of work (padded columns and rows 9..16). The search
// goes column by column and row by row, and a later king replaces an earlier one, so of two kings
// of one side the one in the highest column, and within it the highest row, is the one found.
// Returns false, leaving column and row untouched, when side has no king on the squares.
bool FindKing(const WorkBoard& work, Side side, int& column, int& row);
