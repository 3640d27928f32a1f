/*
 * Builds the engine's line by walking the squares row by row, folding neighbouring empty squares
 * into a digit, then appending side and castling letters.
 */
#include "EncodeCompBoard.h"

#include "PieceLetter.h"

std::string EncodeCompBoard(const BoardState& state) {
    std::string line;
    for (int row = 1; row <= 8; ++row) {
        int emptyRun = 0;
        for (int column = 1; column <= 8; ++column) {
            const PieceCode code = state.Board(column, row);
            if (code == NoPiece)
                ++emptyRun;
            // A code that names no piece still ends the run of empty squares; it adds no letter.
            if (code != NoPiece || column == 8) {
                // The count goes out before the letter, so two empty squares and a Red king give
                // "2k"; a wholly empty row reaches this at column 8 and gives "8".
                if (emptyRun > 0) {
                    line += static_cast<char>('0' + emptyRun);
                    emptyRun = 0;
                }
                if (const char letter = PieceLetter(code))
                    line += letter;
            }
        }
        line += '/';
    }
    line += state.Turn == Red ? " b " : " w ";
    if (state.CastleP2KingSide == FlagTrue)
        line += 'k';
    if (state.CastleP2QueenSide == FlagTrue)
        line += 'q';
    if (state.CastleP1KingSide == FlagTrue)
        line += 'K';
    if (state.CastleP1QueenSide == FlagTrue)
        line += 'Q';
    return line;
}
