#pragma once

#include "BoardState.h"
#include "PieceCode.h"
#include "ProgramFolder.h"

#include <QString>
#include <cstdint>

namespace Plexan {

// What a click on the board does, set by the mouse-down before it.
inline constexpr std::int16_t ClickNormal = 1; // places SelectedPiece
inline constexpr std::int16_t ClickRight = 2;  // empties the cell

// The designer's one shared state, passed by reference to its window. The board, the side to
// move and the four castling flags are the rules' part; everything starts at zero or empty.
class Declarations : public BoardState {
public:
    // The piece a left click places, chosen in the palette.
    PieceCode SelectedPiece = NoPiece;
    std::int16_t ClickMode = 0;
    // The pointer over the board in pixels, from its last movement.
    float MouseX = 0.0f;
    float MouseY = 0.0f;
    // The side clocks of the last loaded file, written into the next saved one. Sixteen bits
    // wide, so a game that has run longer than 32767 seconds for a side does not load.
    std::int16_t RedSeconds = 0;
    std::int16_t BlueSeconds = 0;

    // Empty means the folder of the running executable; tests point it elsewhere.
    QString ProgramFolder;

    QString ProgramFolderPath() const {
        return ProgramFolder.isEmpty() ? ::ProgramFolder() : ProgramFolder;
    }

    // A path written with backslashes ("\data\board.bmp") inside the program folder.
    QString ProgramPath(const QString& backslashPath) const {
        return JoinProgramPath(ProgramFolderPath(), backslashPath);
    }
};

} // namespace Plexan
