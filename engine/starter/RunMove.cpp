/*
 * Turns the instruction lines in input.dat into an answer the waiting game can read. RunMove
 * removes an old output.dat and lets a Run read the settings and instructions; Run::Play writes
 * output.dat and hands back the text for game.001. Failures travel as exceptions up to RunMove,
 * which removes the answer and puts the reason into game.001 instead. That file has to come last,
 * because the game takes its appearance as the sign that the run is over.
 */
#include "RunMove.h"

#include "StarterFailure.h"
#include "StarterPosition.h"
#include "StarterSettings.h"
#include "UciEngine.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

const std::string CRLF = "\r\n";

// std::getline removes the line feed but leaves the carriage return of a CR LF file, and with it
// "move" would match no instruction. The result is a view into the caller's string, so it must not
// outlive the next read into that string.
std::string_view WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
        line.remove_suffix(1);
    return line;
}

// The file appears under its name only when it is complete: the game may look at any moment.
void WriteWhole(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path partial = file;
    partial.replace_extension(".tmp");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out)
            throw StarterFailure("The computer could not write its answer into " +
                                 file.parent_path().string() + ".");
    }
    std::error_code error;
    // The partial file lies in the same folder, so the rename stays on one file system; it
    // replaces an older file of that name.
    std::filesystem::rename(partial, file, error);
    if (error)
        throw StarterFailure("The computer could not write its answer into " +
                             file.parent_path().string() + ".");
}

void ApplyTimeCap(SearchLimits& limits) {
    const char* cap = std::getenv("ORVIK_ENGINE_MAX_MS");
    if (!cap)
        return;
    const std::string_view text = cap;
    int ms = 0;
    // The whole value has to be a number: "250" lowers 5000 ms to 250, while "250ms", "0", "-5" or
    // a number too large for int leaves the limits alone. A cap of 90000 changes nothing either,
    // since the smaller value wins.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
    if (error == std::errc() && end == text.data() + text.size() && ms > 0)
        limits.MoveTimeMs = std::min(limits.MoveTimeMs, ms);
}

class Run {
public:
    explicit Run(const std::filesystem::path& folder) : Folder(folder) {}

    std::string Play() {
        SearchLimits limits;
        if (std::ifstream rc(Folder / "crafty.rc", std::ios::binary); rc)
            limits = StarterSettings::Read(rc).Limits();
        ApplyTimeCap(limits);

        std::ifstream input(Folder / "input.dat", std::ios::binary);
        if (!input)
            throw StarterFailure("The computer found no position to play (input.dat is missing).");
        std::optional<StarterPosition> position;
        std::optional<std::string> answer;
        std::vector<std::string> record;
        auto needPosition = [&] {
            if (!position)
                throw StarterFailure("The computer was asked to move without a position.");
        };
        std::string raw;
        while (std::getline(input, raw)) {
            const std::string_view line = WithoutLineEnd(raw);
            if (line.empty())
                continue;
            if (line.rfind("setboard ", 0) == 0) {
                position = StarterPosition::FromSetboard(line.substr(9));
            } else if (line == "white" || line == "black") {
                needPosition();
                position->SetTurn(line == "black" ? Red : Blue);
            } else if (line == "move") {
                needPosition();
                record.push_back(PlayOne(*position, limits));
            } else if (line == "savepos output.dat") {
                needPosition();
                // The text is fixed here: a later move instruction would change the position but
                // not the saved answer.
                answer = position->SetboardLine() + CRLF;
            } else if (line == "exit") {
                break;
            } else {
                throw StarterFailure("The computer did not understand its instructions (\"" +
                                     std::string(line.substr(0, 40)) + "\").");
            }
        }
        if (!answer)
            throw StarterFailure("The computer was not asked to save its move.");
        WriteWhole(Folder / "output.dat", *answer);

        std::string game;
        for (const std::string& line : record)
            game += line + CRLF;
        game += "Played by " + Engine.Name() + " at skill level " +
                std::to_string(limits.SkillLevel) + " of 20, " + std::to_string(limits.MoveTimeMs) +
                " ms per move" +
                (limits.Depth > 0 ? ", depth " + std::to_string(limits.Depth) : std::string()) +
                "." + CRLF;
        return game;
    }

private:
    std::string PlayOne(StarterPosition& position, const SearchLimits& limits) {
        // Stockfish misbehaves on positions it cannot take (it may even crash without a king),
        // so it never sees one.
        if (const std::string problem = position.Problem(); !problem.empty())
            throw StarterFailure(problem);
        // The engine starts at the first move, after the position has passed its checks, and
        // further moves in the same run reuse it.
        if (!Started) {
            Engine.Start(UciEngine::Locate(), limits.SkillLevel);
            Started = true;
        }
        const std::string move = Engine.BestMove(position.Fen(), limits);
        if (move == "(none)" || move == "0000") {
            const std::string side = position.Turn() == Red ? "Red" : "Blue";
            throw StarterFailure(position.InCheck(position.Turn())
                                     ? "The computer has no move: " + side + " is checkmated."
                                     : "The computer has no move: " + side +
                                           " is stalemated, the game is a draw.");
        }
        return position.ApplyMove(move);
    }

    std::filesystem::path Folder;
    UciEngine Engine;
    bool Started = false;
};

} // namespace

int RunMove(const std::filesystem::path& folder) {
    const std::filesystem::path output = folder / "output.dat";
    const std::filesystem::path game = folder / "game.001";
    std::string report;
    try {
        // A stale answer must not pass for this run's.
        std::error_code ignored;
        std::filesystem::remove(output, ignored);
        // The Run is a temporary, so its engine member is destroyed at the end of this statement,
        // before game.001 tells the game that the answer is ready.
        report = Run(folder).Play();
        WriteWhole(game, report);
        return 0;
    } catch (const StarterFailure& failure) {
        // This handler has to stand before the one for std::exception, a base class, or the player
        // would read the general text instead of the reason.
        report = std::string(failure.what()) + CRLF;
    } catch (const std::exception&) {
        report = "The computer could not move because of an internal error." + CRLF;
    }
    std::error_code ignored;
    // output.dat may already be complete when writing game.001 is what failed. The game reads it
    // whenever it exists, so it has to go before the report appears.
    std::filesystem::remove(output, ignored);
    std::filesystem::remove(folder / "output.tmp", ignored);
    try {
        WriteWhole(game, report);
    } catch (const std::exception&) {
        return 2;
    }
    return 1;
}
