#pragma once

#include "PieceCode.h"

#include <algorithm>
#include <array>

// Columns 1..8 by rows 1..8 are the squares (column 1 = file a, row 1 = rank 8); columns 9..12
// are the capture tray; row 0 and column 0 stay empty. Column varies fastest.
class BoardGrid {
public:
    static constexpr int Columns = 13;
    static constexpr int Rows = 9;

    PieceCode& operator()(int column, int row) { return Cells[row * Columns + column]; }
    PieceCode operator()(int column, int row) const { return Cells[row * Columns + column]; }

    bool operator==(const BoardGrid&) const = default;

    // Every cell, squares and tray, holds a piece code or NoPiece (the unused row and column
    // always do).
    bool HoldsPieceCodesOnly() const {
        return std::all_of(Cells.begin(), Cells.end(),
                           [](PieceCode code) { return IsPieceCode(code); });
    }

    std::array<PieceCode, Columns * Rows> Cells{};
};
