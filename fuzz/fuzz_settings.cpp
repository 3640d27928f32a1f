// The settings reader on any file: every value it hands back fits its buffer, every number
// converts without fault, and a write keeps the file readable with the written value in place
// and every other section as it was.
#include "NumberText.h"
#include "ProfileString.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The process id keeps fuzzers running side by side from overwriting each other's file.
const std::string& Path() {
    static const std::string path = "/tmp/fuzz_settings_" + std::to_string(getpid()) + ".ini";
    return path;
}

// Buffer counts the terminating null as well, so a value read for this key must be strictly
// shorter than it.
struct Key {
    const char* Section;
    const char* Name;
    std::size_t Buffer;
};

constexpr Key Keys[] = {
    {"Window Position", "XPos", 30}, {"Window Position", "YPos", 30},
    {"SoundEnabled", "Enabled", 30}, {"Network Settings", "Port", 30},
    {"Piece Type", "Pieces", 30},    {"Board Type", "Board", 30},
    {"VeskChat", "Location", 100},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        // The inner scope closes the stream, so the bytes are on file before the first read.
        std::ofstream out(Path(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string before[std::size(Keys)];
    for (std::size_t i = 0; i < std::size(Keys); ++i) {
        const Key& key = Keys[i];
        before[i] = GetPrivateProfileString(key.Section, key.Name, "default", key.Buffer, Path());
        if (before[i].size() >= key.Buffer || before[i].find('\0') != std::string::npos)
            std::abort();
        std::int16_t small = 0;
        std::int32_t large = 0;
        // The results are not compared; the calls are made so that a faulty conversion shows up as
        // a crash or sanitizer report.
        RoundToInt16(Val(before[i]), small);
        RoundToInt32(Val(before[i]), large);
    }
    // The raw input may hold null bytes and line breaks, which the values above need not contain.
    Val(std::string_view(reinterpret_cast<const char*>(data), size));

    if (WritePrivateProfileString("Network Settings", "Port", " 1024", Path()) != 0)
        std::abort();
    // The blank written before 1024 must be gone when the value is read back.
    if (GetPrivateProfileString("Network Settings", "Port", "", 30, Path()) != "1024")
        std::abort();
    for (std::size_t i = 0; i < std::size(Keys); ++i) {
        const Key& key = Keys[i];
        // Port was just replaced, so its section has no earlier value to match. The other keys
        // must still read as before, including those that gave "default".
        if (std::string(key.Section) == "Network Settings")
            continue;
        if (GetPrivateProfileString(key.Section, key.Name, "default", key.Buffer, Path()) !=
            before[i])
            std::abort();
    }
    std::remove(Path().c_str());
    return 0;
}
