#pragma once

#include "SearchLimits.h"

#include <chrono>
#include <string>
#include <string_view>
#include <sys/types.h>

// Stockfish as a child process, spoken to over its standard input and output in UCI. Every wait
// for an answer is bounded; a silent, crashed or missing engine ends in a StarterFailure. The
// engine is started from its path with an argument list, never through a shell, and is ended
// when this object goes.
class UciEngine {
public:
    UciEngine() = default;
    UciEngine(const UciEngine&) = delete;
    UciEngine& operator=(const UciEngine&) = delete;
    ~UciEngine();

    // ORVIK_STOCKFISH when set (then nothing else is tried, so a test can name a missing or
    // stand-in engine), else "stockfish" in an absolute folder of PATH, else
    // /usr/games/stockfish. Throws StarterFailure when none is found.
    static std::string Locate();

    // Starts the engine and waits until it is ready to play at the given skill level.
    void Start(const std::string& path, int skillLevel);
    // The engine's best move for the FEN position within the limits: "e2e4", "e7e8q", or
    // "(none)" when the side to move has no legal move.
    std::string BestMove(const std::string& fen, const SearchLimits& limits);
    // As the engine names itself; "the chess engine" until it has.
    const std::string& Name() const { return EngineName; }

private:
    void Send(std::string_view line);
    // Reads lines until one whose first word is word and returns it.
    std::string WaitFor(std::string_view word, std::chrono::milliseconds timeout);
    void End();

    pid_t Pid = -1;
    int ToEngine = -1;
    int FromEngine = -1;
    std::string Received;
    std::string EngineName = "the chess engine";
};
