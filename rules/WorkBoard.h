#pragma once

#include "BoardGrid.h"

#include <array>

// The squares of a Board copied at an offset of 8 into a 25 x 25 grid, so that walks and knight
// jumps that leave the board read NoPiece without any bounds test. Each rule test builds its own.
class WorkBoard {
public:
    static constexpr int Size = 25;
    static constexpr int Offset = 8;

    explicit WorkBoard(const BoardGrid& board) {
        for (int column = 1; column <= 8; ++column)
            for (int row = 1; row <= 8; ++row)
                (*this)(column + Offset, row + Offset) = board(column, row);
    }

    PieceCode& operator()(int column, int row) { return Cells[row * Size + column]; }
    PieceCode operator()(int column, int row) const { return Cells[row * Size + column]; }

    std::array<PieceCode, Size * Size> Cells{};
};
