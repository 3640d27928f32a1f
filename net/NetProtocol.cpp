/*
 * Turns a position, clocks and chat into the bytes the game connection carries, and turns received
 * bytes back into NetMessage values. Sending goes through BoardCells, which gives up on a cell
 * that holds no piece code, so the two builders that use it return nothing as well. Reading goes
 * through ReadBoardCells, and a failure there becomes a RefusedMessage with the reason. The
 * readers touch no game state: the Apply functions write it afterwards, from a message that was
 * read whole. Writer and reader share the order of cells and fields, so a change to one needs the
 * same change in the other.
 */
#include "NetProtocol.h"

#include "NumberScanner.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr char CRLF[] = "\r\n";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whatever is not FlagFalse goes out as "True".
const char* TrueFalse(Flag flag) {
    return flag != FlagFalse ? "True" : "False";
}

// The match is exact: "true" or " True" gives nothing, and ApplyLoadedGame then leaves that right
// as it was.
std::optional<Flag> ReadRight(std::string_view field) {
    if (field == "True")
        return FlagTrue;
    if (field == "False")
        return FlagFalse;
    return std::nullopt;
}

// Starts from a fresh message, so cells read before the failure are not handed on with the
// refusal.
NetMessage Refused(std::string_view what, std::string_view why) {
    NetMessage message;
    message.Kind = NetKind::RefusedMessage;
    message.Text = std::string(what) + " from PLAYER refused: " + std::string(why) + ".";
    return message;
}

// Fields are cut at each comma and at each carriage return.
std::vector<std::string_view> CutFields(std::string_view text) {
    // The views point into text and are valid only as long as its characters are.
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // Running one step past the last character closes the final field: "True,False\r" gives
    // "True", "False" and an empty field, and an empty text gives one empty field.
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == ',' || text[i] == '\r') {
            fields.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return fields;
}

} // namespace

std::string IdentMessage() {
    std::string message = "\x05";
    message += IdentText;
    message += '\x06';
    return message;
}

std::string RestartMessage() {
    return "\x03\x04";
}

std::optional<std::string> BoardCells(const BoardGrid& board) {
    std::string cells;
    for (int column = 1; column <= 12; ++column)
        for (int row = 1; row <= 8; ++row) {
            const PieceCode code = board(column, row);
            if (!IsPieceCode(code))
                return std::nullopt;
            cells += std::to_string(code);
        }
    return cells;
}

std::optional<std::string> BoardMessage(const BoardGrid& board) {
    auto cells = BoardCells(board);
    if (!cells)
        return std::nullopt;
    // Signs do not count: cells 4, -2 and 0 add 6 to the sum.
    int checksum = 0;
    for (int column = 1; column <= 12; ++column)
        for (int row = 1; row <= 8; ++row)
            checksum += std::abs(board(column, row));
    return "\x01\x02" + *cells + std::to_string(checksum) + CRLF;
}

std::optional<std::string> LoadedGameMessage(const BoardState& state, std::int32_t redSeconds,
                                             std::int32_t blueSeconds) {
    auto cells = BoardCells(state.Board);
    if (!cells)
        return std::nullopt;
    std::string message = "\x07\x08" + *cells;
    // This order is the one in which ReadLoadedGame takes fields 0 to 3; the clocks and Turn
    // follow as fields 4 to 6.
    for (Flag right : {state.CastleP2QueenSide, state.CastleP2KingSide, state.CastleP1QueenSide,
                       state.CastleP1KingSide}) {
        message += TrueFalse(right);
        message += ',';
    }
    message += std::to_string(redSeconds) + "," + std::to_string(blueSeconds) + "," +
               std::to_string(state.Turn) + CRLF;
    return message;
}

std::string ChatMessage(std::string_view text) {
    // The line feed is what lets the receiver take the text as chat.
    return std::string(text) + CRLF;
}

std::optional<std::size_t> ReadBoardCells(std::string_view text, BoardGrid& cells,
                                          std::string& why) {
    cells = BoardGrid{};
    std::size_t i = 0;
    int number = 0;
    for (int column = 1; column <= 12; ++column)
        for (int row = 1; row <= 8; ++row) {
            ++number;
            bool negative = false;
            // Several "-" in a row count as one, so "--3" is read as -3. A "-" with nothing after
            // it falls into the check below and ends the read.
            while (i < text.size() && text[i] == '-') {
                negative = true;
                ++i;
            }
            if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
                why = "it ends before its 96th cell";
                return std::nullopt;
            }
            const char c = text[i++];
            // Digits 7 to 9 get their own reason, apart from characters that are no digit at all.
            if (IsDigit(c) && !IsPieceCode(c - '0')) {
                why = "cell " + std::to_string(number) + " holds a code that no piece has";
                return std::nullopt;
            }
            if (!IsDigit(c)) {
                why = "cell " + std::to_string(number) + " is not a piece code";
                return std::nullopt;
            }
            const auto code = static_cast<PieceCode>(c - '0');
            cells(column, row) = negative ? static_cast<PieceCode>(-code) : code;
        }
    // The index just past the last cell: ReadLoadedGame cuts its fields from there. With 96 cells
    // of which 32 are negative it is 128.
    return i;
}

std::optional<std::int32_t> ReadFieldNumber(std::string_view field) {
    NumberScanner scanner;
    for (char c : field)
        scanner.Feed(c);
    // The range is checked in 64 bits, before the cast could change the value.
    const std::int64_t value = scanner.Value();
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

NetMessage ReadBoardMessage(std::string_view body) {
    NetMessage message;
    std::string why;
    if (!ReadBoardCells(body, message.Cells, why))
        return Refused("Board", why);
    // The checksum and the carriage return after the cells are not read.
    message.Kind = NetKind::BoardMessage;
    return message;
}

NetMessage ReadLoadedGame(std::string_view body) {
    NetMessage message;
    std::string why;
    const auto length = ReadBoardCells(body, message.Cells, why);
    if (!length)
        return Refused("Loaded game", why);
    auto fields = CutFields(body.substr(*length));
    // Missing fields become empty ones, so the indexes below stay in range. An empty right is left
    // unchanged, an empty clock reads as 0, and an empty side to move reads as 0 and is refused.
    fields.resize(std::max<std::size_t>(fields.size(), 7));
    message.CastleP2QueenSide = ReadRight(fields[0]);
    message.CastleP2KingSide = ReadRight(fields[1]);
    message.CastleP1QueenSide = ReadRight(fields[2]);
    message.CastleP1KingSide = ReadRight(fields[3]);
    const auto red = ReadFieldNumber(fields[4]);
    const auto blue = ReadFieldNumber(fields[5]);
    const auto turn = ReadFieldNumber(fields[6]);
    if (!red)
        return Refused("Loaded game", "its clock for Red is out of range");
    if (!blue)
        return Refused("Loaded game", "its clock for Blue is out of range");
    if (!turn || (*turn != Red && *turn != Blue))
        return Refused("Loaded game", "its side to move is neither -1 nor 1");
    message.RedSeconds = *red;
    message.BlueSeconds = *blue;
    message.Turn = static_cast<Side>(*turn);
    message.Kind = NetKind::LoadedGameMessage;
    return message;
}

void ApplyBoardCells(const BoardGrid& cells, BoardState& state) {
    for (int column = 1; column <= 12; ++column)
        for (int row = 1; row <= 8; ++row) {
            // The old code has to be saved before the next line overwrites it.
            state.PrevBoard(column, row) = state.Board(column, row);
            state.Board(column, row) = cells(column, row);
        }
}

void ApplyLoadedGame(const NetMessage& message, BoardState& state) {
    ApplyBoardCells(message.Cells, state);
    // Ties one received right to the two flags it sets; the references last only for this call.
    struct Right {
        const std::optional<Flag>& Received;
        Flag& Committed;
        Flag& Pending;
    };
    const Right rights[] = {
        {message.CastleP2QueenSide, state.CastleP2QueenSide, state.PendingCastleP2QueenSide},
        {message.CastleP2KingSide, state.CastleP2KingSide, state.PendingCastleP2KingSide},
        {message.CastleP1QueenSide, state.CastleP1QueenSide, state.PendingCastleP1QueenSide},
        {message.CastleP1KingSide, state.CastleP1KingSide, state.PendingCastleP1KingSide}};
    // A right that came as neither "True" nor "False" keeps its value.
    for (const Right& right : rights) {
        if (right.Received)
            right.Committed = *right.Received;
        // Runs for a right that did not arrive too, so a pending change from before the load is
        // dropped in favour of the committed value.
        right.Pending = right.Committed;
    }
    state.Turn = message.Turn;
}
