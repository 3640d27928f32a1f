// Writes the fuzz targets' seed inputs, one folder per target, with the programs' own writers:
// what the game, the designer, the engine starter and a peer really produce. The seeds in
// fuzz/corpus are this program's output; scripts/test checks that they still are.
//
//     make_fuzz_seeds FOLDER
#include "EncodeCompBoard.h"
#include "NetProtocol.h"
#include "NumberText.h"
#include "PieceStart.h"
#include "ProfileString.h"
#include "SavedGameFile.h"
#include "StarterPosition.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

bool WriteSeed(const fs::path& folder, const std::string& name, const std::string& bytes) {
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

// A game a few moves in: e4 e5 Nf3, Red to move, both clocks running.
BoardState PlayedGame() {
    BoardState state;
    PieceStart(state);
    state.Board(5, 5) = state.Board(5, 7);
    state.Board(5, 7) = NoPiece;
    state.Board(5, 4) = state.Board(5, 2);
    state.Board(5, 2) = NoPiece;
    state.Board(6, 6) = state.Board(7, 8);
    state.Board(7, 8) = NoPiece;
    state.Turn = Red;
    state.CastleP2QueenSide = state.CastleP2KingSide = FlagTrue;
    state.CastleP1QueenSide = state.CastleP1KingSide = FlagTrue;
    return state;
}

// A position as the designer saves it: kings and rooks at home with a few pieces, one of them
// in the tray, Red to move, the rights where king and rook stand at home.
SavedGameFile DesignerPosition() {
    SavedGameFile file;
    file.Board(5, 1) = King;
    file.Board(1, 1) = Rook;
    file.Board(4, 3) = Queen;
    file.Board(5, 8) = -King;
    file.Board(8, 8) = -Rook;
    file.Board(3, 6) = -Bishop;
    file.Board(9, 1) = -Knight;
    file.CastleP2QueenSide = FlagTrue;
    file.CastleP1KingSide = FlagTrue;
    file.Turn = Red;
    return file;
}

bool SavedGameSeeds(const fs::path& folder) {
    const SavedGameFile game = SavedGameFile::FromState(PlayedGame(), 75, 3725);
    return WriteSeed(folder, "game.orv", game.Text()) &&
           WriteSeed(folder, "designer.orv", DesignerPosition().Text());
}

// The settings file as Save Settings and the chat-service location leave it.
bool SettingsSeeds(const fs::path& folder) {
    fs::create_directories(folder);
    const std::string file = (folder / "orvik.ini").string();
    fs::remove(file);
    return WritePrivateProfileString("Window Position", "XPos", NumberText(1200), file) == 0 &&
           WritePrivateProfileString("Window Position", "YPos", NumberText(900), file) == 0 &&
           WritePrivateProfileString("SoundEnabled", "Enabled", "True", file) == 0 &&
           WritePrivateProfileString("Network Settings", "Port", NumberText(1024), file) == 0 &&
           WritePrivateProfileString("Piece Type", "Pieces", NumberText(1), file) == 0 &&
           WritePrivateProfileString("Board Type", "Board", NumberText(0), file) == 0 &&
           WritePrivateProfileString("VeskChat", "Location", "/usr/local/bin/veskchat", file) == 0;
}

// The target reads the squares from its first 64 bytes (a code c as the byte c + 6), then the
// engine's answer: the starter's output.dat for the engine's reply to e4, played from the
// position it was given.
bool EngineAnswerSeeds(const fs::path& folder) {
    BoardState given;
    PieceStart(given);
    given.Board(5, 5) = given.Board(5, 7);
    given.Board(5, 7) = NoPiece;
    given.Turn = Red;
    given.CastleP2QueenSide = given.CastleP2KingSide = FlagTrue;
    given.CastleP1QueenSide = given.CastleP1KingSide = FlagTrue;
    std::string seed;
    for (int row = 1; row <= 8; ++row)
        for (int column = 1; column <= 8; ++column)
            seed += static_cast<char>(given.Board(column, row) + 6);
    const std::string line = EncodeCompBoard(given);
    StarterPosition position = StarterPosition::FromSetboard(line);
    position.ApplyMove("e7e5");
    seed += position.SetboardLine() + "\r\n";
    return WriteSeed(folder, "output.dat", seed);
}

// The receiver target's input: a first byte whose lowest bit says whether the peer is verified,
// then records of a length byte (at most 63) and that many bytes, each one Receive event.
std::string ReceiverInput(bool verified, const std::string& bytes) {
    std::string input(1, verified ? '\x01' : '\x00');
    for (std::size_t at = 0; at < bytes.size(); at += 63) {
        const std::string chunk = bytes.substr(at, 63);
        input += static_cast<char>(chunk.size());
        input += chunk;
    }
    return input;
}

bool ReceiverSeeds(const fs::path& folder) {
    const BoardState game = PlayedGame();
    const auto board = BoardMessage(game.Board);
    const auto loaded = LoadedGameMessage(game, 75, 3725);
    return board && loaded &&
           WriteSeed(folder, "identification", ReceiverInput(false, IdentMessage())) &&
           WriteSeed(folder, "board", ReceiverInput(true, *board)) &&
           WriteSeed(folder, "restart", ReceiverInput(true, RestartMessage())) &&
           WriteSeed(folder, "loadedgame", ReceiverInput(true, *loaded)) &&
           WriteSeed(folder, "chatline", ReceiverInput(true, ChatMessage("Good game, again?")));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path folder = argv[1];
    const bool written =
        SavedGameSeeds(folder / "savedgame") && SettingsSeeds(folder / "settings") &&
        EngineAnswerSeeds(folder / "engineanswer") && ReceiverSeeds(folder / "receiver");
    if (!written) {
        std::fprintf(stderr, "%s: the seeds could not be written into %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
