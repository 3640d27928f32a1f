#pragma once

#include "WorkBoard.h"

// Bounds-checked access to a WorkBoard for coordinates that come from outside the rules (a
// selection or target read from a file or a message). The rule tests use the plain indices where
// their own walks guarantee the grid; everything else goes through these.
inline bool InWorkBoard(int column, int row) {
    return column >= 0 && column < WorkBoard::Size && row >= 0 && row < WorkBoard::Size;
}

// A cell beyond the grid reads as empty, like the margin around the squares.
inline PieceCode WorkCell(const WorkBoard& work, int column, int row) {
    return InWorkBoard(column, row) ? work(column, row) : NoPiece;
}

// A write beyond the grid is skipped, so the rest of the test runs on an unchanged copy.
inline void SetWorkCell(WorkBoard& work, int column, int row, PieceCode code) {
    if (InWorkBoard(column, row))
        work(column, row) = code;
}
