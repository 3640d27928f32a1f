// What an engine move costs beyond the engine's own thinking: the starter's whole run at level 1
// (reading the exchange files, checking the position, starting Stockfish, the UCI exchange,
// writing the answer), next to Stockfish alone answering the same search from its start; and
// how soon the game shows an answer once the starter has finished writing it.
#include "Declarations.h"
#include "EncodeCompBoard.h"
#include "PieceStart.h"
#include "QtBenchmarkMain.h"
#include "StandInStarter.h"
#include "frmMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

void WriteFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

// Level 1 as the game writes it, the engine playing Blue from the start position.
void PrepareFolder(const QString& folder) {
    WriteFile(folder + QStringLiteral("/crafty.rc"),
              "alarm=off\r\nbatch=on\r\nponder=off\r\nverbose=0\r\nlog=off\r\nst=1\r\nsd=1\r\n"
              "xboard\r\n\r\r\n");
    BoardState start;
    PieceStart(start);
    start.Turn = Blue;
    WriteFile(folder + QStringLiteral("/input.dat"),
              "setboard " + QByteArray::fromStdString(EncodeCompBoard(start)) +
                  "\r\nwhite\r\nmove\r\nsavepos output.dat\r\nexit\r\n");
    QFile::remove(folder + QStringLiteral("/output.dat"));
    QFile::remove(folder + QStringLiteral("/game.001"));
}

void BM_StarterRunLevel1(benchmark::State& state) {
    QTemporaryDir folder;
    const QString starter = QCoreApplication::applicationDirPath() + "/compmove/runmove.pif";
    for (auto _ : state) {
        state.PauseTiming();
        PrepareFolder(folder.path());
        state.ResumeTiming();
        QProcess run;
        run.setWorkingDirectory(folder.path());
        run.start(starter, {});
        run.waitForFinished(60000);
        if (!QFile::exists(folder.path() + QStringLiteral("/output.dat")))
            state.SkipWithError("the starter wrote no answer");
    }
}
BENCHMARK(BM_StarterRunLevel1)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StockfishAloneDepth1(benchmark::State& state) {
    QString engine = QStandardPaths::findExecutable(QStringLiteral("stockfish"));
    if (engine.isEmpty())
        engine = QStringLiteral("/usr/games/stockfish");
    for (auto _ : state) {
        QProcess run;
        run.start(engine, {});
        run.write("uci\nsetoption name Skill Level value 0\nisready\nposition startpos\n"
                  "go depth 1\n");
        QByteArray said;
        while (!said.contains("bestmove") && run.waitForReadyRead(10000))
            said += run.readAll();
        run.write("quit\n");
        run.waitForFinished(10000);
    }
}
BENCHMARK(BM_StockfishAloneDepth1)->Unit(benchmark::kMillisecond)->Iterations(20);

// A file that appears whole, as the starter writes its answer.
void WriteWhole(const QString& path, const QByteArray& text) {
    WriteFile(path + QStringLiteral(".part"), text);
    QFile::remove(path);
    QFile::rename(path + QStringLiteral(".part"), path);
}

// A main window in an engine game, loaded from a program folder of its own whose engine folder
// holds the stand-in starter, which only waits.
struct EngineWindow {
    QTemporaryDir Program;
    Orvik::Declarations Decl;
    std::unique_ptr<Orvik::frmMain> Window;
    QString Engine;
    bool Ready = false;

    EngineWindow() {
        QDir(Program.path()).mkdir(QStringLiteral("compmove"));
        QFile::link(QStringLiteral(ORVIK_DATA_DIR), Program.filePath(QStringLiteral("data")));
        Engine = Program.filePath(QStringLiteral("compmove"));
        Decl.TwipsX = 15;
        Decl.TwipsY = 15;
        Decl.WindowXPos = -1;
        Decl.PieceType = 1;
        Decl.BoardType = 1;
        Decl.SoundOn = 0;
        Decl.ProgramFolder = Program.path();
        Window = std::make_unique<Orvik::frmMain>(Decl);
        Ready =
            InstallStandInStarter(Engine, {QStringLiteral("sleep 2")}) && Window->Form_Load() == 0;
        Window->show();
    }
};

// From the moment the completion file "game.001" is complete to the engine's move on the board
// (the board redrawn with it, as the first blink shows it): one move a repetition, so that the
// median is over moves. The answer is written from a thread of the benchmark, so that the moment
// of the write is known exactly, at a different point of the game's wait each time.
void BM_AnswerToBoard(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    // A window of its own each time: none may outlive the application at the end.
    EngineWindow game;
    static int round = 0;
    if (!game.Ready) {
        state.SkipWithError("the engine game could not be set up");
        return;
    }
    Orvik::Declarations& decl = game.Decl;
    Clock::time_point onBoard;
    bool shown = false;
    game.Window->BlinkPause = [&](double) {
        if (!shown)
            onBoard = Clock::now();
        shown = true;
    };
    const QString ran = game.Engine + QStringLiteral("/standin.ran");
    const QByteArray answer =
        "setboard rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/ b kqKQ -\r\n";

    for (auto _ : state) {
        PieceStart(decl);
        decl.GameOn = FlagTrue;
        decl.CompGame = FlagTrue;
        decl.CompSide = Blue;
        decl.CompLevel = 1;
        decl.Turn = Blue;
        QFile::remove(ran);
        shown = false;
        // The answer comes 0 to 49 ms after the starter has started, a new point each round.
        const auto delay = std::chrono::milliseconds(round++ * 17 % 50);
        std::atomic<Clock::rep> written{0};
        std::thread starter([&] {
            const auto giveUp = Clock::now() + std::chrono::seconds(20);
            for (; !QFile::exists(ran); std::this_thread::sleep_for(std::chrono::microseconds(200)))
                if (Clock::now() > giveUp)
                    return;
            std::this_thread::sleep_for(delay);
            WriteWhole(game.Engine + QStringLiteral("/output.dat"), answer);
            WriteWhole(game.Engine + QStringLiteral("/game.001"), "Played.\r\n");
            written = Clock::now().time_since_epoch().count();
        });
        game.Window->ComputerMove();
        starter.join();
        if (!shown) {
            state.SkipWithError("the engine's move was not shown");
            break;
        }
        const Clock::time_point complete{Clock::duration(written.load())};
        state.SetIterationTime(std::chrono::duration<double>(onBoard - complete).count());
    }
}
BENCHMARK(BM_AnswerToBoard)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(60)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char* argv[]) {
    return QtBenchmarkMain<QApplication>(argc, argv);
}
