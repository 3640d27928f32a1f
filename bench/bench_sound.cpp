// What a play command costs the user-interface thread, through the real output (not the silent
// one): the thread waits while the player connects to the sound server and opens its stream.
//  - a server that plays: the move sound started again and again (each start stops the last);
//  - no server at all: the command fails (a "Sound Error" at start-up, or a notice that switches
//    sound off), and the game must go on without a pause;
//  - a server that takes the connection but never answers: the one case that waits, for
//    PulsePlayback's connect timeout.
#include "PulsePlayback.h"
#include "QtBenchmarkMain.h"
#include "SoundServer.h"
#include "Wave.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString MoveSound() {
    return QStringLiteral(ORVIK_DATA_DIR "/move.wav");
}

// A player of the real output, reaching the server at the address.
std::unique_ptr<Wave> PlayerFor(const QString& address) {
    qunsetenv("ORVIK_AUDIO");
    qputenv("PULSE_SERVER", address.toUtf8());
    auto player = std::make_unique<Wave>();
    player->SetWaveFile(MoveSound());
    return player;
}

// A player of the server, once it has started; none, with the benchmark skipped, if it cannot.
std::unique_ptr<Wave> PlayerOf(SoundServer& server, benchmark::State& state) {
    if (server.Start())
        return PlayerFor(server.Address());
    state.SkipWithError(qPrintable(server.Failure()));
    return nullptr;
}

void BM_PlayCommandStarts(benchmark::State& state) {
    SoundServer server;
    auto player = PlayerOf(server, state);
    if (!player)
        return;
    for (auto _ : state) {
        if (player->SetPlayCommand(1) != 0) {
            state.SkipWithError("the server did not take the clip");
            break;
        }
    }
}
BENCHMARK(BM_PlayCommandStarts)->Unit(benchmark::kMillisecond);

void BM_PlayCommandWithoutServer(benchmark::State& state) {
    QTemporaryDir folder;
    auto player = PlayerFor(QStringLiteral("unix:") + folder.filePath(QStringLiteral("none")));
    for (auto _ : state) {
        if (player->SetPlayCommand(1) == 0) {
            state.SkipWithError("a clip started with no server");
            break;
        }
    }
}
BENCHMARK(BM_PlayCommandWithoutServer)->Unit(benchmark::kMillisecond);

void BM_PlayCommandHungServer(benchmark::State& state) {
    SoundServer server;
    auto player = PlayerOf(server, state);
    if (!player)
        return;
    server.Freeze();
    for (auto _ : state) {
        if (player->SetPlayCommand(1) == 0) {
            state.SkipWithError("a clip started on a server that does not answer");
            break;
        }
    }
    state.counters["timeout_ms"] = PulsePlayback::ConnectTimeoutMs;
}
BENCHMARK(BM_PlayCommandHungServer)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char* argv[]) {
    return QtBenchmarkMain<QCoreApplication>(argc, argv);
}
