/*
 * Tests the step's length and start row first, then the two cells beside its target.
 */
#include "DoubleStepBesideEnemyPawn.h"

#include "WorkCell.h"

#include <cstdlib>

bool DoubleStepBesideEnemyPawn(const WorkBoard& work, PieceCode pawn, int fromRow, int x, int y) {
    const bool blue = pawn < 0;
    // Rows 2 to 4 pass for a positive code, 7 to 5 for a negative one.
    if (std::abs(y - fromRow) != 2 || fromRow != (blue ? 7 : 2))
        return false;
    const auto enemyPawn = static_cast<PieceCode>(blue ? Pawn : -Pawn);
    for (const int column : {x - 1, x + 1})
        if (WorkCell(work, column + WorkBoard::Offset, y + WorkBoard::Offset) == enemyPawn)
            return true;
    return false;
}
