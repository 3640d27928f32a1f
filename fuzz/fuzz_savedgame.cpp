// Both readers of the saved game file on arbitrary bytes: neither may crash or hang, whatever one
// reads holds nothing but piece codes on its squares and in its tray, and it must write itself
// back and read again the same.
#include "SavedGameFile.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <sstream>
#include <string>

namespace {

bool ReadText(const std::string& text, bool posura, SavedGameFile& game) {
    std::istringstream in(text);
    return posura ? SavedGameFile::ReadPosura(in, game) : SavedGameFile::Read(in, game);
}

bool Fits16(std::int32_t value) {
    return value >= -32768 && value <= 32767;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (bool posura : {false, true}) {
        SavedGameFile game;
        if (!ReadText(text, posura, game))
            continue;
        if (!game.Board.HoldsPieceCodesOnly())
            __builtin_trap();
        // What the game reads, both readers read back from its file: the designer too, as long
        // as the clocks fit its 16 bits.
        const std::string written = game.Text();
        SavedGameFile again;
        if (!ReadText(written, false, again) || !(again == game))
            __builtin_trap();
        const bool designerCan = Fits16(game.RedSeconds) && Fits16(game.BlueSeconds);
        if (ReadText(written, true, again) != designerCan || (designerCan && !(again == game)))
            __builtin_trap();
    }
    return 0;
}
