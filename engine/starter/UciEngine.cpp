/*
 * Runs a chess engine as a child process and talks to it through two pipes, one line at a time.
 * Start spawns the process and completes the UCI handshake, and must succeed before BestMove is
 * called. Both write through Send and read through WaitFor, which keeps bytes not yet consumed in
 * Received between calls. Failures are thrown as StarterFailure, and the destructor's call to End
 * closes the pipes and reaps the child.
 */
#include "UciEngine.h"

#include "StarterFailure.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Loading the network and answering "uci" or "isready" takes Stockfish a fraction of a second.
constexpr auto ReadyTimeout = 10s;
// Beyond the time it was given for the move.
constexpr auto MoveMargin = 5s;
// An engine line longer than this is no UCI.
constexpr std::size_t LongestLine = 1 << 20;

const std::string Silent = "The chess engine did not answer in time.";
const std::string Stopped = "The chess engine stopped unexpectedly.";

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

} // namespace

std::string UciEngine::Locate() {
    // The named path is returned unchecked, so a wrong one only shows when Start tries to spawn
    // it.
    if (const char* named = std::getenv("ORVIK_STOCKFISH"); named && *named)
        return named;
    if (const char* path = std::getenv("PATH")) {
        std::string_view folders = path;
        while (!folders.empty()) {
            const auto colon = folders.find(':');
            const std::string_view folder = folders.substr(0, colon);
            // Cuts off the folder with its colon; the last folder has no colon and empties the
            // view, which ends the loop.
            folders.remove_prefix(colon == std::string_view::npos ? folders.size() : colon + 1);
            // A relative folder would be looked up in the engine folder: never run from there.
            if (folder.empty() || folder.front() != '/')
                continue;
            const std::string candidate = std::string(folder) + "/stockfish";
            if (IsExecutableFile(candidate))
                return candidate;
        }
    }
    const std::string fallback = "/usr/games/stockfish";
    if (IsExecutableFile(fallback))
        return fallback;
    throw StarterFailure("The chess engine Stockfish is not installed, so the computer cannot "
                         "move. Install the \"stockfish\" package.");
}

void UciEngine::Start(const std::string& path, int skillLevel) {
    int toChild[2];
    int fromChild[2];
    // Close-on-exec keeps the parent's pipe ends out of the engine. If it inherited the write end
    // of its own input, closing ToEngine would never look like end of input to it. The copies made
    // by dup2 below do not carry the flag.
    if (pipe2(toChild, O_CLOEXEC) != 0)
        throw StarterFailure(
            "The chess engine could not be started: " + std::string(std::strerror(errno)) + ".");
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        close(toChild[0]);
        close(toChild[1]);
        throw StarterFailure(
            "The chess engine could not be started: " + std::string(std::strerror(error)) + ".");
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The starter ignores SIGPIPE for itself; the engine gets the usual behaviour back.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    char* const arguments[] = {const_cast<char*>(path.c_str()), nullptr};
    const int error = posix_spawn(&Pid, path.c_str(), &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The child's ends must be closed here: while this process held the write end of the engine's
    // output, read would not report end of file after the engine exits.
    close(toChild[0]);
    close(fromChild[1]);
    // Stored before the error check, so that End closes both pipes even when the spawn failed.
    ToEngine = toChild[1];
    FromEngine = fromChild[0];
    if (error != 0) {
        // The value of Pid is unspecified after a failed spawn; -1 tells End that there is no
        // child to wait for.
        Pid = -1;
        throw StarterFailure("The chess engine could not be started (" + path + ": " +
                             std::strerror(error) + "), so the computer cannot move.");
    }

    // Options may only follow "uciok", and "readyok" confirms that the engine has worked through
    // everything sent before "isready".
    Send("uci");
    WaitFor("uciok", ReadyTimeout);
    Send("setoption name Skill Level value " + std::to_string(skillLevel));
    Send("ucinewgame");
    Send("isready");
    WaitFor("readyok", ReadyTimeout);
}

std::string UciEngine::BestMove(const std::string& fen, const SearchLimits& limits) {
    Send("position fen " + fen);
    std::string go = "go movetime " + std::to_string(limits.MoveTimeMs);
    // A depth of zero or less leaves the search bounded by time alone.
    if (limits.Depth > 0)
        go += " depth " + std::to_string(limits.Depth);
    Send(go);
    const std::string answer =
        WaitFor("bestmove", std::chrono::milliseconds(limits.MoveTimeMs) + MoveMargin);
    // "bestmove e2e4 ponder e7e5": the second word.
    const auto start = answer.find_first_not_of(' ', 8);
    // "bestmove" fills positions 0 to 7, so the search starts at 8 and finds nothing when no
    // second word follows.
    if (start == std::string::npos)
        throw StarterFailure("The chess engine gave no move.");
    const auto end = answer.find(' ', start);
    // For "bestmove e2e4 ponder e7e5" start is 9 and end is 13, which gives the four characters
    // "e2e4".
    return answer.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void UciEngine::Send(std::string_view line) {
    std::string text(line);
    text += '\n';
    std::size_t sent = 0;
    while (sent < text.size()) {
        // A pipe may take only part of the text, so the loop goes on from the first unsent byte.
        // Writing to an engine that has exited returns an error here only because main ignores
        // SIGPIPE.
        const ssize_t written = write(ToEngine, text.data() + sent, text.size() - sent);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw StarterFailure(Stopped);
        sent += static_cast<std::size_t>(written);
    }
}

// Lines before the awaited one are dropped, apart from the engine's name, which is noted on the
// way. Whatever follows it stays in Received for the next call.
std::string UciEngine::WaitFor(std::string_view word, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        for (auto newline = Received.find('\n'); newline != std::string::npos;
             newline = Received.find('\n')) {
            std::string line = Received.substr(0, newline);
            Received.erase(0, newline + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.rfind("id name ", 0) == 0)
                EngineName = line.substr(8);
            // The word must end at a space or the line's end, so waiting for "uciok" does not
            // accept "uciokay".
            if (line.compare(0, word.size(), word) == 0 &&
                (line.size() == word.size() || line[word.size()] == ' '))
                return line;
        }
        // Complete lines are already gone from the buffer, so this measures only the unfinished
        // one.
        if (Received.size() > LongestLine)
            throw StarterFailure("The chess engine sent an answer the computer cannot read.");

        // Measured against one fixed deadline, so an engine that keeps sending other lines does
        // not earn a fresh timeout with each read.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            throw StarterFailure(Silent);
        pollfd watch{FromEngine, POLLIN, 0};
        // The cast above rounds down; the extra millisecond keeps poll from waking just before the
        // deadline. A poll that times out loops back and fails on the check above.
        const int ready = poll(&watch, 1, static_cast<int>(left.count()) + 1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            throw StarterFailure(Stopped);
        if (ready == 0)
            continue;
        char chunk[4096];
        const ssize_t got = read(FromEngine, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means end of file: the engine has closed its output, usually by exiting.
        if (got <= 0)
            throw StarterFailure(Stopped);
        Received.append(chunk, static_cast<std::size_t>(got));
    }
}

// Asks the engine to quit, gives it two seconds, then kills it. Each member is reset to -1 once
// released, so a second call does nothing.
void UciEngine::End() {
    if (ToEngine >= 0) {
        // Best effort: an engine that already went away makes this write fail, which is fine.
        const char quit[] = "quit\n";
        [[maybe_unused]] const ssize_t ignored = write(ToEngine, quit, sizeof quit - 1);
        close(ToEngine);
        ToEngine = -1;
    }
    if (FromEngine >= 0) {
        close(FromEngine);
        FromEngine = -1;
    }
    // Without this guard, kill with -1 would signal every process this user may signal.
    if (Pid <= 0)
        return;
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t done = waitpid(Pid, nullptr, WNOHANG);
        // waitpid returns 0 while the child still runs. An error other than an interruption means
        // there is no child left to wait for.
        if (done == Pid || (done < 0 && errno != EINTR)) {
            Pid = -1;
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
    kill(Pid, SIGKILL);
    // A killed child stays a zombie until it is waited for.
    while (waitpid(Pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    Pid = -1;
}

// Also runs when Start has thrown, since the object was already constructed by then.
UciEngine::~UciEngine() {
    End();
}
