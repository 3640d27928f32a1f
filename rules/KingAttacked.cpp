#include "KingAttacked.h"

#include "WorkCell.h"

namespace {

struct Probe {
    int dColumn;
    int dRow;
    bool diagonal;
    // The ray along which an enemy pawn next to the cell attacks a king of that colour.
    bool redPawnRay;
    bool bluePawnRay;
};

// Rays in their fixed order; a Red king is attacked by a Blue pawn one row higher (toward Blue's
// home rows), a Blue king by a Red pawn one row lower.
constexpr Probe rays[8] = {
    {+1, 0, false, false, false}, {-1, 0, false, false, false}, {0, +1, false, false, false},
    {0, -1, false, false, false}, {+1, +1, true, true, false},  {+1, -1, true, false, true},
    {-1, +1, true, true, false},  {-1, -1, true, false, true},
};

constexpr int knightJumps[8][2] = {{+2, +1}, {+2, -1}, {+1, -2}, {-1, -2},
                                   {-2, -1}, {-2, +1}, {-1, +2}, {+1, +2}};

// A ray keeps going while the coordinates it changes stay on the squares (9..16).
bool RayGoesOn(int step, int coordinate) {
    if (step > 0)
        return coordinate <= 16;
    if (step < 0)
        return coordinate >= 9;
    return true;
}

} // namespace

bool KingAttacked(const WorkBoard& work, int column, int row, Side side) {
    // A cell outside the grid cannot be reached by anything standing on it.
    if (!InWorkBoard(column, row))
        return false;
    const int enemy = side == Red ? -1 : 1;
    const PieceCode enemyKing = static_cast<PieceCode>(enemy * King);
    const PieceCode enemyQueen = static_cast<PieceCode>(enemy * Queen);
    const PieceCode enemyBishop = static_cast<PieceCode>(enemy * Bishop);
    const PieceCode enemyKnight = static_cast<PieceCode>(enemy * Knight);
    const PieceCode enemyRook = static_cast<PieceCode>(enemy * Rook);
    const PieceCode enemyPawn = static_cast<PieceCode>(enemy * Pawn);
    const bool redKing = side == Red;

    bool attacked = false;
    for (const Probe& ray : rays) {
        int c = column + ray.dColumn;
        int r = row + ray.dRow;
        bool next = true;
        while (RayGoesOn(ray.dColumn, c) && RayGoesOn(ray.dRow, r)) {
            const PieceCode code = work(c, r);
            if (code != NoPiece) {
                const bool pawnRay = redKing ? ray.redPawnRay : ray.bluePawnRay;
                if (code == enemyQueen || code == (ray.diagonal ? enemyBishop : enemyRook) ||
                    (next && code == enemyKing) || (next && pawnRay && code == enemyPawn))
                    attacked = true;
                break;
            }
            next = false;
            c += ray.dColumn;
            r += ray.dRow;
        }
    }
    for (const auto& jump : knightJumps)
        if (WorkCell(work, column + jump[0], row + jump[1]) == enemyKnight)
            attacked = true;
    return attacked;
}
