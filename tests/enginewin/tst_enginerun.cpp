#include "EncodeCompBoard.h"
#include "EngineGame.h"
#include "ModalAnswerer.h"
#include "StandInStarter.h"
#include "TestRegistry.h"
#include "TimeOfDay.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace Orvik;

// One engine run of the main window as the game runs it: the exchange files, the starter started
// in the engine folder, the wait, the answer on the board. The stand-in starter plays the
// answers and the failures; one run plays the real starter with Stockfish.
class EngineRunTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void realEngine();
    void answers_data();
    void answers();
    void exchangeFiles_data();
    void exchangeFiles();
    void staleFilesGo();
    void castlingAfterTheAnswer();
    void timeLimit();
    void cannotAsk_data();
    void cannotAsk();
    void duringTheWait();
    void closedDuringTheWait_data();
    void closedDuringTheWait();
    void answerWakesTheWait_data();
    void answerWakesTheWait();
};

namespace {

const QByteArray CRLF = "\r\n";
const QByteArray StartField = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/";
// The starter's answer after Blue's pawn from (5,7) to (5,5).
const QByteArray KingsPawnAnswer =
    "setboard rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/ b kqKQ -" + CRLF;
const QStringList KingsPawnRows = {"rnbqkbnr", "pppppppp", "........", "........",
                                   "....P...", "........", "PPPP.PPP", "RNBQKBNR"};
// The stand-in's steps for an answer prepared in answer.txt.
const QStringList Answering = {"copy answer.txt output.dat", "copy done.txt game.001"};

bool StarterStillRuns(const QString& starter) {
    const QByteArray wanted = QFile::encodeName(starter);
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        entry.toInt(&number);
        if (!number)
            continue;
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (commandLine.open(QIODevice::ReadOnly) &&
            commandLine.readAll().split('\0').contains(wanted))
            return true;
    }
    return false;
}

// The run told the player once why the engine did not move (the text holds what), then ended as
// an empty answer does: the board as it was, the window back, the panel gone.
void GaveUp(const EngineGame& game, const ModalAnswerer& answerer, const QString& what) {
    QCOMPARE(answerer.Count(), 1);
    const ModalAnswerer::Window& message = answerer.Seen.front();
    QCOMPARE(message.Title, QString("Computer Opponent"));
    QVERIFY2(message.Text.contains(what), qPrintable(message.Text));
    QVERIFY(message.Text.endsWith("\n\nIt is your move."));
    QCOMPARE(RowsOf(game.Decl.Board), StartRows);
    QVERIFY(game.Window->isEnabled());
    QCOMPARE(EngineGame::WaitPanels(), 0);
}

int Pieces(const BoardGrid& board, Side side) {
    int count = 0;
    for (int row = 1; row <= 8; ++row)
        for (int column = 1; column <= 8; ++column)
            if (board(column, row) * side > 0)
                ++count;
    return count;
}

} // namespace

void EngineRunTest::realEngine() {
    // Blue's first move by Stockfish through the real starter, kept short.
    EngineGame game(Blue, 1);
    QVERIFY(QFile::link(QStringLiteral(ORVIK_RUNMOVE), game.Engine("runmove.pif")));
    ModalAnswerer answerer;
    qputenv("ORVIK_ENGINE_MAX_MS", "200");
    game.Window->ComputerMove();
    qunsetenv("ORVIK_ENGINE_MAX_MS");

    QCOMPARE(answerer.Count(), 0);
    QCOMPARE(RowsOf(game.Decl.PrevBoard), StartRows);
    // One Blue piece left rows 7 or 8 for an empty square; Red's pieces stand as they stood.
    int changed = 0;
    for (int row = 1; row <= 8; ++row)
        for (int column = 1; column <= 8; ++column)
            if (game.Decl.Board(column, row) != game.Decl.PrevBoard(column, row)) {
                ++changed;
                QVERIFY(row >= 3);
            }
    QCOMPARE(changed, 2);
    QCOMPARE(Pieces(game.Decl.Board, Blue), 16);
    QCOMPARE(Pieces(game.Decl.Board, Red), 16);
    QVERIFY(game.Read("output.dat").startsWith("setboard "));
    QVERIFY(game.Read("game.001").size() > 0);
    QVERIFY(game.Window->isEnabled());
    QCOMPARE(EngineGame::WaitPanels(), 0);
    // The board shows the engine's move and Red is to move.
    QCOMPARE(game.Decl.Turn, Red);
    // The run leaves the engine folder as the current one.
    QCOMPARE(QDir::currentPath(), QDir(game.Engine()).canonicalPath());
}

void EngineRunTest::answers_data() {
    QTest::addColumn<QStringList>("plan");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("words");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("messages");

    const QStringList none;
    QTest::newRow("answer") << Answering << KingsPawnAnswer << QByteArray("Played.")
                            << KingsPawnRows << none;
    // Only the last line counts, and a final line end starts no empty one.
    QTest::newRow("last line") << Answering
                               << "setboard " + StartField + " w kqKQ -" + CRLF + KingsPawnAnswer
                               << QByteArray("Played.") << KingsPawnRows << none;
    QTest::newRow("line ended by LF") << Answering << KingsPawnAnswer.chopped(2) + "\n"
                                      << QByteArray("Played.") << KingsPawnRows << none;
    // An empty completion file keeps the wait going until one with something in it comes.
    QTest::newRow("empty game.001 first")
        << QStringList{"empty game.001", "sleep 0.4", "copy answer.txt output.dat",
                       "copy done.txt game.001"}
        << KingsPawnAnswer << QByteArray("x") << KingsPawnRows << none;
    // A completion file of any length ends it.
    QTest::newRow("long game.001")
        << Answering << KingsPawnAnswer << QByteArray(100000, 'x') << KingsPawnRows << none;
    // An empty answer passes the move silently.
    QTest::newRow("empty output.dat")
        << Answering << QByteArray() << QByteArray("Played.") << StartRows << none;
    QTest::newRow("empty last line")
        << Answering << KingsPawnAnswer + CRLF << QByteArray("Played.") << StartRows << none;
    // Garbage: one message a character, the square keeps its piece, the rest is read.
    QTest::newRow("garbage") << Answering
                             << "setboard rnbqkbnr/ppppXppp/8/8/4P3/8/PPPP1PPP/RNB?KBNR/ b kqKQ -" +
                                    CRLF
                             << QByteArray("Played.") << KingsPawnRows
                             << QStringList{"Move Error|Unexpected error when computer moved!",
                                            "Move Error|Unexpected error when computer moved!"};
    // The starter's sign of failure: no output.dat, and why in game.001.
    QTest::newRow("no output.dat")
        << QStringList{"copy done.txt game.001"} << QByteArray()
        << QByteArray("The chess engine did not answer in time.\r\n") << StartRows
        << QStringList{"Computer Opponent|The computer could not move:\n\nThe chess engine did "
                       "not answer in time.\n\nIt is your move."};
    // A starter that ends without its completion file is not waited for.
    QTest::newRow("starter ends without game.001")
        << QStringList{"copy answer.txt output.dat"} << KingsPawnAnswer << QByteArray() << StartRows
        << QStringList{"Computer Opponent|The computer stopped without giving an answer.\n\nIt "
                       "is your move."};
    QTest::newRow("starter ends after an empty game.001")
        << QStringList{"empty game.001"} << QByteArray() << QByteArray() << StartRows
        << QStringList{"Computer Opponent|The computer stopped without giving an answer.\n\nIt "
                       "is your move."};
    QTest::newRow("no output.dat, no words")
        << QStringList{"copy done.txt game.001"} << QByteArray() << QByteArray(" \r\n") << StartRows
        << QStringList{"Computer Opponent|The computer could not move.\n\nIt is your move."};
}

void EngineRunTest::answers() {
    QFETCH(QStringList, plan);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, words);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, messages);

    EngineGame game;
    QVERIFY(game.StandIn(plan, answer, words));
    ModalAnswerer answerer;
    game.Window->ComputerMove();

    QCOMPARE(RowsOf(game.Decl.Board), rows);
    QCOMPARE(RowsOf(game.Decl.PrevBoard), StartRows);
    QStringList seen;
    for (const ModalAnswerer::Window& window : answerer.Seen)
        seen << window.Title + '|' + window.Text;
    QCOMPARE(seen, messages);
    QVERIFY(game.Window->isEnabled());
    QCOMPARE(EngineGame::WaitPanels(), 0);
}

void EngineRunTest::exchangeFiles_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<Side>("engineSide");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QByteArray>("levelLines");
    QTest::addColumn<QByteArray>("inputDat");

    const QByteArray start = "setboard " + StartField + " w kqKQ" + CRLF + "white" + CRLF + "move" +
                             CRLF + "savepos output.dat" + CRLF + "exit" + CRLF;
    QTest::newRow("level 0") << 0 << Blue << StartRows << QByteArray() << start;
    QTest::newRow("level 1") << 1 << Blue << StartRows << "st=1" + CRLF + "sd=1" + CRLF << start;
    QTest::newRow("level 2") << 2 << Blue << StartRows << "st=1" + CRLF << start;
    QTest::newRow("level 3") << 3 << Blue << StartRows << "st=10" + CRLF << start;
    QTest::newRow("level 4") << 4 << Blue << StartRows << "st=55" + CRLF << start;
    QTest::newRow("level 5") << 5 << Blue << StartRows << QByteArray() << start;
    // Red to move after Blue's pawn move; Red's king has left its square with its rooks at home,
    // and Blue's king-side rook is gone.
    QTest::newRow("engine Red, rights refreshed")
        << 2 << Red << QStringList{"rnbq.knr", "pppppppp", "........", "........",
                                   "....P...", "........", "PPPP.PPP", "RNBQKBN."}
        << "st=1" + CRLF
        << "setboard rnbq1knr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBN1/ b Q" + CRLF + "black" + CRLF +
               "move" + CRLF + "savepos output.dat" + CRLF + "exit" + CRLF;
}

void EngineRunTest::exchangeFiles() {
    QFETCH(int, level);
    QFETCH(Side, engineSide);
    QFETCH(QStringList, rows);
    QFETCH(QByteArray, levelLines);
    QFETCH(QByteArray, inputDat);

    EngineGame game(engineSide, level);
    game.Decl.Board = BoardFromRows(rows);
    QVERIFY(game.StandIn(Answering));
    ModalAnswerer answerer;
    game.Window->ComputerMove();

    QCOMPARE(answerer.Count(), 0);
    QCOMPARE(game.Read("crafty.rc"),
             "alarm=off\r\nbatch=on\r\nponder=off\r\nverbose=0\r\nlog=off\r\n" + levelLines +
                 "xboard\r\n\r\r\n");
    QCOMPARE(game.Read("input.dat"), inputDat);
    // Started in the engine folder without arguments.
    QCOMPARE(game.Read("standin.ran"),
             "0\n" + QFile::encodeName(QDir(game.Engine()).canonicalPath()) + "\n");
}

void EngineRunTest::staleFilesGo() {
    // What an earlier run left must not pass for this run's answer.
    EngineGame game;
    for (const char* name : {"compmove.dat", "game.001", "game.007", "game.abc", "output.dat",
                             "crafty.rc", "input.dat"})
        QVERIFY(game.Write(QLatin1String(name), KingsPawnAnswer));
    QVERIFY(game.StandIn({"copy done.txt game.001"}, QByteArray(), "Gave up."));
    ModalAnswerer answerer;
    game.Window->ComputerMove();

    QCOMPARE(RowsOf(game.Decl.Board), StartRows);
    QCOMPARE(answerer.Count(), 1);
    QVERIFY(answerer.Seen.front().Text.contains("Gave up."));
    for (const char* name : {"compmove.dat", "game.007", "game.abc", "output.dat"})
        QVERIFY2(!QFile::exists(game.Engine(QLatin1String(name))), name);
    QCOMPARE(game.Read("game.001"), QByteArray("Gave up."));
}

void EngineRunTest::castlingAfterTheAnswer() {
    // The engine castles on Red's king side: both Red rights go; Blue's stay.
    EngineGame game(Red, 1);
    game.Decl.Board = BoardFromRows(KingsPawnRows);
    QVERIFY(game.StandIn(Answering,
                         "setboard rnbq1rk1/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/ w KQ -" + CRLF));
    game.Window->ComputerMove();

    QCOMPARE(game.Decl.Board(7, 1), King);
    QCOMPARE(game.Decl.Board(6, 1), Rook);
    QCOMPARE(game.Decl.CastleP2KingSide, FlagFalse);
    QCOMPARE(game.Decl.CastleP2QueenSide, FlagFalse);
    QCOMPARE(game.Decl.CastleP1KingSide, FlagTrue);
    QCOMPARE(game.Decl.CastleP1QueenSide, FlagTrue);
    // The pending copies belong to the move input and are left alone.
    QCOMPARE(game.Decl.PendingCastleP2KingSide, FlagTrue);
}

void EngineRunTest::timeLimit() {
    // A starter that never finishes: the wait ends at the limit, the player is told, and the
    // starter is ended, so that it cannot answer into a later run.
    EngineGame game;
    QVERIFY(game.StandIn(QStringList{"sleep 30"} + Answering, KingsPawnAnswer));
    game.Window->EngineWaitLimitMs = 1500;
    ModalAnswerer answerer;
    QElapsedTimer clock;
    clock.start();
    game.Window->ComputerMove();

    QVERIFY(clock.elapsed() < 20000);
    GaveUp(game, answerer, "The computer did not answer within 2 seconds and gives up this move.");
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY(!StarterStillRuns(game.Engine("runmove.pif")));

    // The next engine turn tries again.
    QVERIFY(InstallStandInStarter(game.Engine(), Answering));
    game.Window->ComputerMove();
    QCOMPARE(RowsOf(game.Decl.Board), KingsPawnRows);
    QCOMPARE(answerer.Count(), 1);
}

void EngineRunTest::cannotAsk_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("no starter") << "missing"
                                << "could not be started";
    QTest::newRow("starter not executable") << "not executable"
                                            << "could not be started";
    QTest::newRow("no engine folder") << "no folder"
                                      << "cannot be written";
}

void EngineRunTest::cannotAsk() {
    QFETCH(QString, fault);
    QFETCH(QString, message);

    EngineGame game;
    if (fault == "not executable") {
        QVERIFY(game.StandIn(Answering));
        QVERIFY(QFile::setPermissions(game.Engine("runmove.pif"),
                                      QFile::ReadOwner | QFile::WriteOwner));
    } else if (fault == "no folder") {
        QVERIFY(QDir(game.Engine()).removeRecursively());
    }
    ModalAnswerer answerer;
    QElapsedTimer clock;
    clock.start();
    game.Window->ComputerMove();

    QVERIFY(clock.elapsed() < 10000);
    GaveUp(game, answerer, message);
}

void EngineRunTest::duringTheWait() {
    // While the engine thinks the main window takes no input, the panel is up, events run (the
    // game clock included), and no second run starts inside the first.
    EngineGame game;
    QVERIFY(game.StandIn(QStringList{"sleep 0.8"} + Answering, KingsPawnAnswer));
    int ticks = 0;
    QObject::connect(game.Window->TimerGame, &QTimer::timeout, [&ticks] { ++ticks; });
    game.Window->TimerGame->start();
    // The shortcut works while the window takes input.
    QVERIFY(QTest::qWaitForWindowActive(game.Window.get()));
    QTest::keyClick(game.Window.get(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(game.Decl.Flipped, FlagTrue);
    QTest::keyClick(game.Window.get(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(game.Decl.Flipped, FlagFalse);
    bool looked = false;
    QTimer::singleShot(300, [&] {
        looked = true;
        QVERIFY(!game.Window->isEnabled());
        QCOMPARE(EngineGame::WaitPanels(), 1);
        // Neither a shortcut nor a second engine turn gets through.
        QTest::keyClick(game.Window.get(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(game.Decl.Flipped, FlagFalse);
        game.Window->ComputerMove();
        QVERIFY(!game.Window->isEnabled());
    });
    game.Window->ComputerMove();

    QVERIFY(looked);
    QVERIFY(ticks >= 1);
    QCOMPARE(RowsOf(game.Decl.Board), KingsPawnRows);
    QVERIFY(game.Window->isEnabled());
    QCOMPARE(EngineGame::WaitPanels(), 0);
}

void EngineRunTest::closedDuringTheWait_data() {
    QTest::addColumn<bool>("quit");
    QTest::newRow("close box") << false;
    // Quit ends the program at once after the unload; here it only records that.
    QTest::newRow("Quit") << true;
}

void EngineRunTest::closedDuringTheWait() {
    // Closing the main window ends the wait at once: the starter is ended and nothing more
    // happens to the windows or the board.
    QFETCH(bool, quit);
    EngineGame game;
    QVERIFY(game.StandIn(QStringList{"sleep 30"} + Answering, KingsPawnAnswer));
    int ended = 0;
    game.Window->EndProgram = [&ended] { ++ended; };
    ModalAnswerer answerer;
    QTimer::singleShot(300, game.Window.get(), [&game, quit] {
        if (quit)
            game.Window->mnuQuit_Click();
        else
            game.Window->close();
    });
    QElapsedTimer clock;
    clock.start();
    game.Window->ComputerMove();

    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(ended, quit ? 1 : 0);
    QCOMPARE(answerer.Count(), 0);
    QCOMPARE(RowsOf(game.Decl.Board), StartRows);
    QCOMPARE(EngineGame::WaitPanels(), 0);
    QTRY_VERIFY(!StarterStillRuns(game.Engine("runmove.pif")));
}

void EngineRunTest::answerWakesTheWait_data() {
    // The stand-in takes its completion file back a while after writing it, so only a wait that
    // sees the answer as it comes finds it; the poll alone would look only after that.
    const QStringList takenBack = {"sleep 10", "remove game.001"};
    QTest::addColumn<QStringList>("plan");
    QTest::newRow("answer files written whole") << Answering + takenBack;
    // The folder sees game.001 come empty; its filling in place is seen on the file itself.
    QTest::newRow("empty game.001 filled in place")
        << QStringList{"copy answer.txt output.dat", "empty game.001", "sleep 0.3",
                       "append done.txt game.001"} +
               takenBack;
}

void EngineRunTest::answerWakesTheWait() {
    // The wait takes the answer as the starter writes it, without waiting for its poll, here
    // made longer than the wait's limit: a wait that found the answer only by its poll would
    // find game.001 gone and the limit passed, and give up the move.
    QFETCH(QStringList, plan);
    EngineGame game;
    QVERIFY(game.StandIn(plan, KingsPawnAnswer));
    game.Window->EnginePollMs = 60000;
    game.Window->EngineWaitLimitMs = 30000;
    ModalAnswerer answerer;
    game.Window->ComputerMove();

    QCOMPARE(answerer.Count(), 0);
    QCOMPARE(RowsOf(game.Decl.Board), KingsPawnRows);
    QVERIFY(game.Window->isEnabled());
    QCOMPARE(EngineGame::WaitPanels(), 0);
}

ORVIK_TEST(EngineRunTest)
#include "tst_enginerun.moc"
