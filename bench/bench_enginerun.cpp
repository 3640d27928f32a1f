// What an engine move costs beyond the engine's own thinking: the starter's whole run at level 1
// (reading the exchange files, checking the position, starting Stockfish, the UCI exchange,
// writing the answer), next to Stockfish alone answering the same search from its start.
#include "EncodeCompBoard.h"
#include "PieceStart.h"
#include "QtBenchmarkMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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

} // namespace

int main(int argc, char* argv[]) {
    return QtBenchmarkMain<QCoreApplication>(argc, argv);
}
