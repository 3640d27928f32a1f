#pragma once

#include "BoardGrid.h"
#include "BoardState.h"
#include "PieceCode.h"

#include <cstdint>
#include <iosfwd>
#include <string>

// What a load from a path came to. NotOpened: the file could not be opened (missing, not a
// regular file, unreadable), so nothing changes and nothing is shown. LoadError: the file was
// open but did not read as a whole game; the caller's game is untouched and the caller announces
// the error.
enum class SavedGameLoad { Loaded, NotOpened, LoadError };

// The one file both programs share: a game or position as 103 lines, each ended by CR LF, with
// no header. Lines 1-96 are the cells of columns 1..12 (tray included) by rows 1..8, the column
// outer; 97-100 the four castling rights in their fixed order; 101 and 102 the Red and Blue side
// clocks in whole seconds; 103 the side to move.
//
// Reading fills a SavedGameFile of its own and hands it over only once the whole file has read,
// so a failed load never leaves part of a position behind.
class SavedGameFile {
public:
    static constexpr int LineCount = 103;
    static constexpr int CellLines = 96;
    // The file dialog's settings before each showing, in both programs.
    static constexpr const char* DialogFileName = "*.orv";
    static constexpr const char* DialogFilter = "Orvik (*.orv)|*.orv|All Files (*.*)|*.*|";
    static constexpr int DialogFilterIndex = 1;

    // Only columns 1..12, rows 1..8 are written and read; row 0 and column 0 stay empty.
    BoardGrid Board;
    Flag CastleP2QueenSide = FlagFalse;
    Flag CastleP2KingSide = FlagFalse;
    Flag CastleP1QueenSide = FlagFalse;
    Flag CastleP1KingSide = FlagFalse;
    std::int32_t RedSeconds = 0;
    std::int32_t BlueSeconds = 0;
    Side Turn = 0;

    bool operator==(const SavedGameFile&) const = default;

    // The saved part of a running game: its cells, committed rights and Turn, with the clocks
    // that the caller keeps. While a tentative move stands (movePending), Board holds that move
    // (its capture in the tray, a castling rook moved) and Turn still names the side entering it,
    // so the cells come from PrevBoard, the position the move was entered on: a file never holds
    // a move that was not played. The pending rights are never saved.
    static SavedGameFile FromState(const BoardState& state, std::int32_t redSeconds,
                                   std::int32_t blueSeconds, Flag movePending = FlagFalse);
    // Puts the loaded cells, Turn and the rights into state, the pending rights equal to the
    // committed ones. The clocks are the caller's to take.
    void ApplyTo(BoardState& state) const;

    // The whole file as it is written.
    std::string Text() const;
    // " 5 ", " 0 ", "-6 " and "True", "False", each without its line end.
    static std::string NumberLine(std::int32_t value);
    static std::string FlagLine(Flag value);

    // Replaces the file at path (created or emptied, removed, created again) and writes the 103
    // lines. False at the first failure; a failure after the replace leaves what was written.
    bool Write(const std::string& path) const;

    // The game's reader. Each value is read from its own line; one empty line before a value is
    // skipped, so a second empty line in a row is itself the value. A number line reads as the
    // number at its start (NumberScanner); a right is held exactly when its line begins with
    // "True". Every cell, the tray too, must hold a piece code (-6..6), Turn must fit 16 bits and
    // the clocks 32; text after the 103rd value is not read. On success game is replaced; on
    // failure it is left as it was.
    static bool Read(std::istream& in, SavedGameFile& game);
    static SavedGameLoad Read(const std::string& path, SavedGameFile& game);

    // The designer's reader: the 103 values as free-format fields, each ended by a line end or a
    // comma, blanks around a number ignored; an empty field reads as 0 (no line is skipped). Every
    // cell must hold a piece code as in the game's reader, and every other number, the clocks too,
    // must fit 16 bits. A right is held when its field begins with "True" after any blanks.
    static bool ReadPosura(std::istream& in, SavedGameFile& game);
    static SavedGameLoad ReadPosura(const std::string& path, SavedGameFile& game);
};
