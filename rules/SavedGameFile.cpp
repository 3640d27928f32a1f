#include "SavedGameFile.h"

#include "TextFieldReader.h"

#include <filesystem>
#include <fstream>
#include <istream>
#include <limits>
#include <type_traits>

namespace {

// Visits the values of game in file order: number(cell or clock or Turn), flag(right). Stops at
// the first visit that returns false.
template <class Game, class Number, class FlagValue>
bool InFileOrder(Game& game, Number&& number, FlagValue&& flag) {
    for (int column = 1; column <= 12; ++column)
        for (int row = 1; row <= 8; ++row)
            if (!number(game.Board(column, row)))
                return false;
    for (auto* right : {&game.CastleP2QueenSide, &game.CastleP2KingSide, &game.CastleP1QueenSide,
                        &game.CastleP1KingSide})
        if (!flag(*right))
            return false;
    return number(game.RedSeconds) && number(game.BlueSeconds) && number(game.Turn);
}

// Both readers. The game's: one value a line, one empty line before a value skipped, a right held
// when its line begins with "True", clocks in 32 bits. The designer's (freeFormat): fields as they
// come, blanks before a right ignored too, every number in 16 bits. In both every cell, squares
// and tray, must hold a piece code (-6..6). game is replaced only when every value has been read.
bool ReadValues(TextFieldReader& reader, bool freeFormat, SavedGameFile& game) {
    SavedGameFile read;
    TextFieldReader::Field field;
    auto next = [&] {
        if (!reader.Next(field))
            return false;
        return freeFormat || !field.Empty || reader.Next(field);
    };
    auto number = [&](auto& value) {
        using Value = std::remove_reference_t<decltype(value)>;
        const bool narrow = sizeof(Value) <= 2 || freeFormat;
        const std::int64_t lowest = narrow ? std::numeric_limits<std::int16_t>::min()
                                           : std::numeric_limits<std::int32_t>::min();
        const std::int64_t highest = narrow ? std::numeric_limits<std::int16_t>::max()
                                            : std::numeric_limits<std::int32_t>::max();
        if (!next())
            return false;
        const std::int64_t got = field.Number.Value();
        if (got < lowest || got > highest)
            return false;
        value = static_cast<Value>(got);
        return true;
    };
    auto flag = [&](Flag& value) {
        if (!next())
            return false;
        const bool held =
            freeFormat ? field.StartsWithAfterBlanks("True") : field.StartsWith("True");
        value = held ? FlagTrue : FlagFalse;
        return true;
    };
    if (!InFileOrder(read, number, flag) || !read.Board.HoldsPieceCodesOnly())
        return false;
    game = read;
    return true;
}

SavedGameLoad ReadPath(const std::string& path, SavedGameFile& game,
                       bool (*read)(std::istream&, SavedGameFile&)) {
    // Only a regular file is opened: a directory, a pipe or a device such as /dev/zero would
    // otherwise be read as an endless or failing file.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return SavedGameLoad::NotOpened;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return SavedGameLoad::NotOpened;
    return read(in, game) ? SavedGameLoad::Loaded : SavedGameLoad::LoadError;
}

} // namespace

SavedGameFile SavedGameFile::FromState(const BoardState& state, std::int32_t redSeconds,
                                       std::int32_t blueSeconds, Flag movePending) {
    SavedGameFile game;
    const BoardGrid& committed = movePending == FlagTrue ? state.PrevBoard : state.Board;
    for (int column = 1; column <= 12; ++column)
        for (int row = 1; row <= 8; ++row)
            game.Board(column, row) = committed(column, row);
    game.CastleP2QueenSide = state.CastleP2QueenSide;
    game.CastleP2KingSide = state.CastleP2KingSide;
    game.CastleP1QueenSide = state.CastleP1QueenSide;
    game.CastleP1KingSide = state.CastleP1KingSide;
    game.RedSeconds = redSeconds;
    game.BlueSeconds = blueSeconds;
    game.Turn = state.Turn;
    return game;
}

void SavedGameFile::ApplyTo(BoardState& state) const {
    for (int column = 1; column <= 12; ++column)
        for (int row = 1; row <= 8; ++row)
            state.Board(column, row) = Board(column, row);
    state.CastleP2QueenSide = state.PendingCastleP2QueenSide = CastleP2QueenSide;
    state.CastleP2KingSide = state.PendingCastleP2KingSide = CastleP2KingSide;
    state.CastleP1QueenSide = state.PendingCastleP1QueenSide = CastleP1QueenSide;
    state.CastleP1KingSide = state.PendingCastleP1KingSide = CastleP1KingSide;
    state.Turn = Turn;
}

std::string SavedGameFile::NumberLine(std::int32_t value) {
    return (value < 0 ? "" : " ") + std::to_string(value) + " ";
}

std::string SavedGameFile::FlagLine(Flag value) {
    return value != FlagFalse ? "True" : "False";
}

std::string SavedGameFile::Text() const {
    std::string text;
    InFileOrder(
        *this,
        [&](std::int32_t value) {
            text += NumberLine(value) + "\r\n";
            return true;
        },
        [&](Flag value) {
            text += FlagLine(value) + "\r\n";
            return true;
        });
    return text;
}

bool SavedGameFile::Write(const std::string& path) const {
    // The game is written beside the old file and renamed over it only when complete, so a
    // full disk or a failing write never leaves a saved game half overwritten.
    if (path.empty())
        return false;
    const std::string temporary = path + ".saving";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.is_open())
            return false;
        const std::string text = Text();
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (out.fail()) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

bool SavedGameFile::Read(std::istream& in, SavedGameFile& game) {
    if (in.rdbuf() == nullptr)
        return false;
    TextFieldReader reader(*in.rdbuf(), false);
    return ReadValues(reader, false, game);
}

SavedGameLoad SavedGameFile::Read(const std::string& path, SavedGameFile& game) {
    return ReadPath(path, game, &SavedGameFile::Read);
}

bool SavedGameFile::ReadPosura(std::istream& in, SavedGameFile& game) {
    if (in.rdbuf() == nullptr)
        return false;
    TextFieldReader reader(*in.rdbuf(), true);
    return ReadValues(reader, true, game);
}

SavedGameLoad SavedGameFile::ReadPosura(const std::string& path, SavedGameFile& game) {
    return ReadPath(path, game, &SavedGameFile::ReadPosura);
}
