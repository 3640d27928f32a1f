#include "DecodeCompMove.h"

#include "PieceLetter.h"
#include "PieceToTray.h"

#include <algorithm>

void DecodeCompMove(BoardGrid& board, std::string_view text,
                    const BadCharacterReport& reportBadCharacter) {
    // Past column 8 only the count matters, so x stops at 9 however long a row runs.
    constexpr int pastRow = 9;
    int x = 1;
    int y = 1;
    for (std::size_t k = 0; y != 9 && k < text.size(); ++k) {
        const char c = text[k];
        if (c == '/') {
            for (; x <= 8; ++x)
                board(x, y) = NoPiece;
            ++y;
            x = 1;
        } else if (c >= '1' && c <= '9') {
            const int end = std::min(x + (c - '0'), pastRow);
            for (; x < end; ++x)
                board(x, y) = NoPiece;
            x = end;
        } else {
            const PieceCode code = LetterPiece(c);
            if (code == NoPiece) {
                // The square keeps its piece, so nothing may go to the tray for it either.
                if (reportBadCharacter)
                    reportBadCharacter(c);
            } else if (x <= 8) {
                const PieceCode old = board(x, y);
                if ((code < 0 && old > 0) || (code > 0 && old < 0))
                    PieceToTray(board, old);
                board(x, y) = code;
            }
            x = std::min(x + 1, pastRow);
        }
    }
}
