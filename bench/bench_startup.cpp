// The real program, started as a user starts it: the time from starting the process to its
// splash window on the screen, and its resident memory once the main window is up. The program
// reports its windows through its test hook (ORVIK_TEST_CONTROL=1); it runs with the silent audio
// output and a settings folder of its own. Without a display it runs offscreen.
#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves it to the program to declare this; the Running constructor copies the child's
// environment from it.
extern char** environ;

namespace {

// Resolves the link to the benchmark's own executable, so orvik is looked for in the same folder
// whatever the working directory is.
std::string ProgramPath() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "orvik").string();
}

// One running orvik with pipes to its standard input and output.
class Running {
public:
    explicit Running(const std::string& config) {
        int input[2];
        int output[2];
        if (pipe(input) != 0 || pipe(output) != 0)
            std::abort();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // These actions run in the child in the order added. Closing input[1] there matters: a
        // child holding the write end of its own standard input would never see end of file on it.
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_addclose(&actions, output[0]);

        // The inherited environment without the three variables set below. Dropping old entries
        // first leaves one value for each name, whatever the caller's shell had set.
        std::vector<std::string> variables;
        for (char** v = environ; *v; ++v) {
            const std::string entry = *v;
            for (const char* name : {"XDG_CONFIG_HOME=", "ORVIK_AUDIO=", "ORVIK_TEST_CONTROL="})
                if (entry.rfind(name, 0) == 0)
                    goto skip;
            variables.push_back(entry);
        skip:;
        }
        variables.push_back("XDG_CONFIG_HOME=" + config);
        variables.push_back("ORVIK_AUDIO=null");
        variables.push_back("ORVIK_TEST_CONTROL=1");
        if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
            variables.push_back("QT_QPA_PLATFORM=offscreen");
        // The pointers refer to the strings inside `variables`, so that vector must be complete by
        // now: a later push_back could move the strings and leave the pointers dangling.
        std::vector<char*> envp;
        for (auto& entry : variables)
            envp.push_back(entry.data());
        envp.push_back(nullptr);

        const std::string program = ProgramPath();
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        // Taken just before the spawn, so that creating the process counts as part of the start.
        Started = std::chrono::steady_clock::now();
        if (posix_spawn(&Pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0)
            std::abort();
        posix_spawn_file_actions_destroy(&actions);
        // The parent gives up the child's ends. If it kept output[1] open, read would not report
        // end of file when the program dies, and WaitFor would sit out its time-out.
        close(input[0]);
        close(output[1]);
        Input = input[1];
        Output = output[0];
    }

    ~Running() {
        // Close sets Pid to -1 after reaping the child. Without this test kill(-1, SIGKILL) would
        // go to every process the user may signal.
        if (Pid > 0) {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
        close(Input);
        close(Output);
    }

    // Seconds from the start until the program printed this line; negative on a time-out.
    double WaitFor(const std::string& line, int timeoutMs = 20000) {
        // Looks in the buffer before reading, since one read can bring several lines. With "shown
        // Splash Screen\nshown Halvex\n" received at once, waiting for the first line leaves the
        // second for the next call. Everything before the matched line is dropped too, so lines
        // must be awaited in the order they are printed.
        while (true) {
            const auto at = Seen.find(line + "\n");
            if (at != std::string::npos) {
                Seen.erase(0, at + line.size() + 1);
                return std::chrono::duration<double>(Arrived - Started).count();
            }
            pollfd descriptor{Output, POLLIN, 0};
            // The time-out starts anew with each poll: it limits the silence between two outputs,
            // not the whole wait.
            if (poll(&descriptor, 1, timeoutMs) <= 0)
                return -1.0;
            char buffer[512];
            const ssize_t count = read(Output, buffer, sizeof buffer);
            // Zero means that the program closed its output, usually by ending, so waiting longer
            // is pointless.
            if (count <= 0)
                return -1.0;
            Arrived = std::chrono::steady_clock::now();
            Seen.append(buffer, static_cast<std::size_t>(count));
        }
    }

    double ResidentMegabytes() const {
        std::ifstream status("/proc/" + std::to_string(Pid) + "/status");
        std::string word;
        while (status >> word)
            if (word == "VmRSS:") {
                // The kernel gives this figure in kB: 102400 becomes 100. Without such a line the
                // result is -1.
                double kilobytes = 0;
                status >> kilobytes;
                return kilobytes / 1024.0;
            }
        return -1.0;
    }

    // Closes the main window as its close box does and waits for the program's end.
    int Close() {
        if (write(Input, "close\n", 6) != 6)
            return -1;
        int status = 0;
        waitpid(Pid, &status, 0);
        // Marks the child as reaped, so that the destructor neither kills nor waits for it again.
        Pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t Pid = -1;
    int Input = -1;
    int Output = -1;
    // Output received but not yet consumed by WaitFor.
    std::string Seen;
    std::chrono::steady_clock::time_point Started;
    // Time of the latest read, shared by all lines that came with it.
    std::chrono::steady_clock::time_point Arrived;
};

std::string TemporaryFolder() {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/orvik-bench-XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    return pattern;
}

void StartToSplash(benchmark::State& state) {
    const std::string config = TemporaryFolder();
    for (auto _ : state) {
        Running orvik(config);
        const double seconds = orvik.WaitFor("shown Splash Screen");
        if (seconds < 0) {
            state.SkipWithError("the splash window never appeared");
            break;
        }
        // Only the time up to the splash line is reported; killing the process, which the
        // destructor does at the end of each pass, stays out of it.
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove_all(config);
}
BENCHMARK(StartToSplash)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void ResidentWithMainWindow(benchmark::State& state) {
    const std::string config = TemporaryFolder();
    double megabytes = 0;
    for (auto _ : state) {
        Running orvik(config);
        if (orvik.WaitFor("shown Halvex") < 0) {
            state.SkipWithError("the main window never appeared");
            break;
        }
        // Must be read before Close, while the process still has its /proc entry. The counter
        // reports the value of the last pass.
        megabytes = orvik.ResidentMegabytes();
        if (orvik.Close() != 0)
            state.SkipWithError("the program did not end cleanly");
    }
    state.counters["resident_MB"] = megabytes;
    std::filesystem::remove_all(config);
}
BENCHMARK(ResidentWithMainWindow)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
