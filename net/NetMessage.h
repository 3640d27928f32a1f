#pragma once

#include "BoardGrid.h"
#include "PieceCode.h"

#include <cstdint>
#include <optional>
#include <string>

// What the receiver hands out, one at a time, to be carried out.
enum class NetKind {
    // Codes 3 and 4: restart without sending a restart back (RestartMsgState reads 99).
    RestartMessage,
    // Codes 1 and 2, 96 cells, checksum, line end: Cells holds the new board.
    BoardMessage,
    // Codes 7 and 8, 96 cells, rights, clocks and side to move: Cells and the fields below.
    LoadedGameMessage,
    // Text ended by a line feed, one or more lines as they arrived (Text keeps its own CRLF).
    ChatMessage,
    // The peer identified itself wrongly (Text: the five characters compared). The scan of
    // this Receive is over.
    WrongIdentification,
    // A board or loaded game that cannot be applied without corrupting the game; it has been
    // taken out and nothing of it applies. Text is the log line (no line end).
    RefusedMessage,
    // Text without a line feed that grew beyond the receiver's limit; it has been dropped.
    DroppedText,
};

struct NetMessage {
    NetKind Kind = NetKind::ChatMessage;
    std::string Text;
    // Columns 1..12 by rows 1..8 of a board or loaded game; every other cell is 0.
    BoardGrid Cells;
    // A loaded game's fields. A right that was neither "True" nor "False" is empty and stays as
    // it is.
    std::optional<Flag> CastleP2QueenSide;
    std::optional<Flag> CastleP2KingSide;
    std::optional<Flag> CastleP1QueenSide;
    std::optional<Flag> CastleP1KingSide;
    std::int32_t RedSeconds = 0;
    std::int32_t BlueSeconds = 0;
    Side Turn = 0;
};
