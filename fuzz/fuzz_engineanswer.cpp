// The engine's answer as the game decodes it: any bytes, over any position, first as the file
// the game cuts its placement out of, then as a placement itself. The decoder must stay inside
// the squares and the tray, write only piece codes, and leave a board that encodes and decodes
// back to itself.
#include "DecodeCompMove.h"
#include "EncodeCompBoard.h"
#include "EngineAnswer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first bytes set up the squares the answer lands on.
    BoardState state;
    std::size_t used = 0;
    for (int row = 1; row <= 8 && used < size; ++row)
        for (int column = 1; column <= 8 && used < size; ++column)
            state.Board(column, row) = static_cast<PieceCode>(data[used++] % 13 - 6);
    const std::string_view answer(reinterpret_cast<const char*>(data) + used, size - used);

    const std::string placement = EngineAnswer::PlacementField(EngineAnswer::LastLine(answer));
    if (placement.size() > answer.size())
        std::abort();
    std::size_t reported = 0;
    BoardState cut = state;
    DecodeCompMove(cut.Board, placement, [&](char) { ++reported; });
    if (reported > placement.size())
        std::abort();
    reported = 0;
    DecodeCompMove(state.Board, answer, [&](char) { ++reported; });
    if (reported > answer.size())
        std::abort();
    for (int row = 0; row < BoardGrid::Rows; ++row)
        for (int column = 0; column < BoardGrid::Columns; ++column) {
            const PieceCode code = state.Board(column, row);
            if ((row == 0 || column == 0) && code != NoPiece)
                std::abort();
            if (code < -6 || code > 6)
                std::abort();
        }

    BoardGrid again;
    DecodeCompMove(again, EncodeCompBoard(state), [](char) { std::abort(); });
    for (int row = 1; row <= 8; ++row)
        for (int column = 1; column <= 8; ++column)
            if (again(column, row) != state.Board(column, row))
                std::abort();
    return 0;
}
