#include "FindKing.h"

bool FindKing(const WorkBoard& work, Side side, int& column, int& row) {
    const PieceCode king = side == Red ? King : static_cast<PieceCode>(-King);
    // Walking backwards and stopping at the first king gives the king the forward search would
    // have kept last.
    for (int c = 16; c >= 9; --c)
        for (int r = 16; r >= 9; --r)
            if (work(c, r) == king) {
                column = c;
                row = r;
                return true;
            }
    return false;
}
