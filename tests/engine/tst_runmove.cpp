/*
 * Runs the engine starter as a separate process in a fresh temporary folder and judges it by its
 * exit code and the files it leaves. A test writes crafty.rc and input.dat, prepares an
 * environment that steers which engine is found, calls RunStarter, then reads output.dat and
 * game.001. A finished move gives exit code 0 and one answer line; a refusal or engine failure
 * gives 1, no output.dat and an explanation in game.001. Scripts in place of the engine leave a
 * marker file, which shows whether they were launched. The last test sends a scripted starter
 * through the same helper.
 */
#include "BoardText.h"
#include "EncodeCompBoard.h"
#include "StandInStarter.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// The engine starter runmove.pif run as the game runs it: in a folder holding "crafty.rc" and
// "input.dat", without arguments. The real Stockfish plays where a move is wanted; small
// scripts stand in for engines that fail.
class tst_RunMove : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs the slots by name: levels_data fills the table and levels then runs once per
    // row, so renaming one of a pair means renaming the other.
    void levels_data();
    void levels();
    void engineAsRed();
    void promotion();
    void failures_data();
    void failures();
    void enginePath_data();
    void enginePath();
    void standIn();
};

namespace {

const QString CRLF = QStringLiteral("\r\n");

// As the game writes it for a level.
QByteArray CraftyRc(int level) {
    QByteArray rc = "alarm=off\r\nbatch=on\r\nponder=off\r\nverbose=0\r\nlog=off\r\n";
    // Indexed by level, so the level must lie in 0 to 5. Levels 0 and 5 add no line at all, and
    // the starter is expected to treat both as full strength.
    static const char* const levelLines[] = {"",          "st=1\r\nsd=1\r\n", "st=1\r\n",
                                             "st=10\r\n", "st=55\r\n",        ""};
    rc += levelLines[level];
    // The ending holds a lone extra CR before the last CR LF, so the starter's reader also has to
    // cope with a line that consists of nothing but a CR.
    rc += "xboard\r\n\r\r\n";
    return rc;
}

// The side to move appears twice, once inside fields and once as a line of its own. The two are
// not checked against each other here, which lets a failure row make them disagree on purpose.
QByteArray InputDat(const QString& fields, const QString& side) {
    return ("setboard " + fields + CRLF + side + CRLF + "move" + CRLF + "savepos output.dat" +
            CRLF + "exit" + CRLF)
        .toLatin1();
}

// Stand-in engines. Each first notes that it was started.
QByteArray EngineScript(const QString& kind) {
    // The marker has a relative name, so it lands in the test's folder because the engine runs
    // with that folder as its working directory. The scripts use shell built-ins only and
    // therefore still work when a test cuts PATH down.
    QByteArray script = "#!/bin/sh\n: > engine.started\n";
    if (kind == "crash")
        return script + "read line\nexit 3\n";
    // Answers the handshake; "silent" then never answers a search.
    const QByteArray answerGo = kind == "badmove" ? "go*) echo 'bestmove e7e5' ;;\n" : "";
    // Both kinds loop over the commands until "quit". With "badmove" a line beginning with "go"
    // gets e7e5, a move of Red's pawn, which cannot fit the start position with Blue to move.
    if (kind == "silent" || kind == "badmove")
        return script +
               "while read line; do\ncase $line in\nuci) echo uciok ;;\n"
               "isready) echo readyok ;;\n" +
               answerGo + "quit) exit 0 ;;\nesac\ndone\n";
    // Other kinds, such as "tracer", leave the marker and end at once. They serve rows where the
    // engine must not be started at all, so the marker alone decides.
    return script + "exit 0\n";
}

// The checks sit in a helper, so by default a failure is recorded but returns from this function
// only; the calling test goes on. They also need the return type to be void.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A missing file and an empty one both come back as an empty array. Tests that care about absence
// ask QFile::exists instead.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QProcessEnvironment StarterEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A value set in the developer's own shell would otherwise choose the engine for these runs.
    // Tests that want a certain engine insert the variable again into their own copy.
    environment.remove("ORVIK_STOCKFISH");
    // The long levels think for up to 55 seconds; strength is what these runs check, not time.
    environment.insert("ORVIK_ENGINE_MAX_MS", "300");
    return environment;
}

// Returns the starter's exit code, -1 if it could not be started or did not end within 120
// seconds, and -2 if it crashed. The negative values keep such cases apart from the codes 0 and 1
// that the tests expect.
int RunStarter(const QString& folder, const QProcessEnvironment& environment,
               const QString& program = QStringLiteral(ORVIK_RUNMOVE)) {
    QProcess starter;
    starter.setWorkingDirectory(folder);
    starter.setProcessEnvironment(environment);
    // The starter's error output goes straight to the test's own, where it helps to explain a
    // failed run.
    starter.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    starter.start(program, {});
    if (!starter.waitForFinished(120000)) {
        starter.kill();
        // kill() does not wait for the process to end, so this second wait lets it finish before
        // the QProcess object is destroyed.
        starter.waitForFinished();
        return -1;
    }
    return starter.exitStatus() == QProcess::NormalExit ? starter.exitCode() : -2;
}

// Every answer line after one pawn step or knight jump of mover from a position with all
// castling rights held: from the start position, the moves there are.
QSet<QString> PawnAndKnightAnswers(const QStringList& rows, Side mover) {
    BoardState state;
    state.Board = BoardFromRows(rows);
    state.CastleP2QueenSide = state.CastleP2KingSide = FlagTrue;
    state.CastleP1QueenSide = state.CastleP1KingSide = FlagTrue;
    // The answer describes the position after the move, so the other side is to move. Sides are
    // numbers of opposite sign, which is also why mover * Pawn below gives the mover's own pawn
    // code.
    state.Turn = static_cast<Side>(-mover);
    QSet<QString> answers;
    // Plays the move on a copy, so state stays the common starting point for the next candidate.
    // The closing " -" is the last field of an answer line and has to be there for the text to
    // match.
    auto add = [&](int fromColumn, int fromRow, int toColumn, int toRow) {
        BoardState after = state;
        after.Board(toColumn, toRow) = after.Board(fromColumn, fromRow);
        after.Board(fromColumn, fromRow) = NoPiece;
        answers << "setboard " + QString::fromStdString(EncodeCompBoard(after)) + " -";
    };
    // The bounds are tested before the board is read, so knight jumps and pawn steps past the edge
    // never index outside it. Occupied targets count as not empty, so captures are left out.
    auto empty = [&](int column, int row) {
        return column >= 1 && column <= 8 && row >= 1 && row <= 8 &&
               state.Board(column, row) == NoPiece;
    };
    // Row 1 is Red's back row, so Red's pawns go up in row number and Blue's go down. A Blue pawn
    // starts on row 7 and may reach row 6 or row 5. From the start position this gives 16 pawn
    // moves and 4 knight moves, 20 answers in all.
    const int ahead = mover == Red ? 1 : -1;
    const int homeRow = mover == Red ? 2 : 7;
    for (int column = 1; column <= 8; ++column)
        for (int row = 1; row <= 8; ++row) {
            const PieceCode code = state.Board(column, row);
            if (code == mover * Pawn && empty(column, row + ahead)) {
                add(column, row, column, row + ahead);
                // Nested inside the test of the first square, so a pawn on its home row cannot
                // jump over a piece.
                if (row == homeRow && empty(column, row + 2 * ahead))
                    add(column, row, column, row + 2 * ahead);
            }
            // A knight jumps, so only the target square is tested and nothing on the way there.
            if (code == mover * Knight)
                for (const auto& [dc, dr] : {std::pair{1, 2},
                                             {2, 1},
                                             {2, -1},
                                             {1, -2},
                                             {-1, -2},
                                             {-2, -1},
                                             {-2, 1},
                                             {-1, 2}})
                    if (empty(column + dc, row + dr))
                        add(column, row, column + dc, row + dr);
        }
    return answers;
}

// The answer file: exactly one line, ended by CR LF.
QString AnswerLine(const QString& folder) {
    const QString text = QString::fromLatin1(ReadFile(folder + "/output.dat"));
    // Together the two conditions mean that the single CR LF stands at the very end. Anything
    // else, including a missing file, returns text with a prefix that no expected answer has, so
    // the caller's check fails and prints what was found.
    if (!text.endsWith(CRLF) || text.count(CRLF) != 1)
        return "malformed: " + text;
    return text.chopped(2);
}

} // namespace

void tst_RunMove::levels_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("skill");
    // The skill follows from the level lines in CraftyRc: without "st" and "sd" it is 20, as for
    // levels 0 and 5, while "st=1" gives 5 and "sd=1" added to it brings it down to 0.
    for (const auto& [level, skill] : {std::pair{0, 20}, {1, 0}, {2, 5}, {3, 10}, {4, 15}, {5, 20}})
        QTest::addRow("level %d", level) << level << skill;
}

// One whole move from the start position with the engine as Blue, at every level.
void tst_RunMove::levels() {
    QFETCH(int, level);
    QFETCH(int, skill);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WriteFile(folder.filePath("crafty.rc"), CraftyRc(level));
    WriteFile(folder.filePath("input.dat"),
              InputDat("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w kqKQ", "white"));
    QCOMPARE(RunStarter(folder.path(), StarterEnvironment()), 0);

    const QString answer = AnswerLine(folder.path());
    // The engine is free to choose its opening move, so the answer is looked up among the 20
    // possible ones instead of being compared with a fixed line.
    QVERIFY2(PawnAndKnightAnswers(StartRows, Blue).contains(answer), qPrintable(answer));
    const QString game = QString::fromLatin1(ReadFile(folder.filePath("game.001")));
    QVERIFY2(game.startsWith("Blue played "), qPrintable(game));
    // The record in game.001 is where the strength shows; the move itself would not reveal a wrong
    // skill level.
    QVERIFY2(game.contains(QString("skill level %1 of 20").arg(skill)), qPrintable(game));
    // No temporary file may stay behind next to the finished ones after a good run.
    QVERIFY(!QFile::exists(folder.filePath("output.tmp")));
    QVERIFY(!QFile::exists(folder.filePath("game.tmp")));
}

void tst_RunMove::engineAsRed() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WriteFile(folder.filePath("crafty.rc"), CraftyRc(2));
    WriteFile(folder.filePath("input.dat"),
              InputDat("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/ b kqKQ", "black"));
    QCOMPARE(RunStarter(folder.path(), StarterEnvironment()), 0);
    // The same board as the placement in input.dat above, written as rows. The two must be changed
    // together, or the expected answers start from another position.
    const QStringList afterE4 = {"rnbqkbnr", "pppppppp", "........", "........",
                                 "....P...", "........", "PPPP.PPP", "RNBQKBNR"};
    const QString answer = AnswerLine(folder.path());
    QVERIFY2(PawnAndKnightAnswers(afterE4, Red).contains(answer), qPrintable(answer));
    QVERIFY(ReadFile(folder.filePath("game.001")).startsWith("Red played "));
}

// Mate in one by promotion: the engine at full strength finds it and the answer shows it.
void tst_RunMove::promotion() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WriteFile(folder.filePath("crafty.rc"), CraftyRc(5));
    WriteFile(folder.filePath("input.dat"), InputDat("7k/P5pp/8/8/8/8/8/K7/ w ", "white"));
    QCOMPARE(RunStarter(folder.path(), StarterEnvironment()), 0);
    const QString answer = AnswerLine(folder.path());
    // A queen or a rook on a8 both mate along the back row, since Red's own pawns on g7 and h7
    // shut the king in. The engine may pick either, so the pattern accepts both.
    QVERIFY2(
        QRegularExpression("^setboard [QR]6k/6pp/8/8/8/8/8/K7/ b - -$").match(answer).hasMatch(),
        qPrintable(answer));
    QVERIFY(ReadFile(folder.filePath("game.001")).contains("promoted"));
}

// Each row: input.dat (empty: none), the engine (real Stockfish, a stand-in script, or a path
// that does not exist), and words the player must read in game.001.
void tst_RunMove::failures_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("words");
    auto position = [](const QString& fields, const QString& side = "white") {
        return InputDat(fields, side);
    };
    // The rows with "tracer" must be refused by the starter's own checks. The engine for them is a
    // script whose marker would betray a launch.
    QTest::newRow("no king") << position("4k3/8/8/8/8/8/8/8/ w ") << "tracer"
                             << "Blue has no king";
    QTest::newRow("two kings") << position("4k3/8/8/8/8/8/8/3KK3/ w ") << "tracer"
                               << "Blue has more than one king";
    QTest::newRow("pawn on the last row") << position("4k3/8/8/8/8/8/8/P3K3/ w ") << "tracer"
                                          << "a pawn stands on the first or the last row";
    QTest::newRow("side not to move in check")
        << position("4k3/8/8/8/8/8/8/4K2r/ b ", "black") << "tracer"
        << "Blue is in check, but it is Red's turn";
    // The board of the row above, but its fields say "w" while the line after them says "black".
    // Getting the same refusal proves that the later line overrides the field.
    QTest::newRow("the side line decides who moves")
        << position("4k3/8/8/8/8/8/8/4K2r/ w ", "black") << "tracer"
        << "Blue is in check";
    QTest::newRow("unreadable position") << QByteArray("setboard nonsense\r\nmove\r\n") << "tracer"
                                         << "could not read the position";
    QTest::newRow("no input.dat") << QByteArray() << "tracer"
                                  << "input.dat is missing";
    // The other rows save to output.dat. A savepos line naming a different file has to be rejected
    // as a command that is not understood.
    QTest::newRow("unknown command")
        << QByteArray("setboard 4k3/8/8/8/8/8/8/4K3/ w \r\nsavepos /etc/passwd\r\n") << "tracer"
        << "did not understand";
    // The position is readable, but neither "move" nor "savepos" follows before "exit".
    QTest::newRow("nothing to save")
        << QByteArray("setboard 4k3/8/8/8/8/8/8/4K3/ w \r\nexit\r\n") << "tracer"
        << "not asked to save";
    // These two boards pass the position checks, with one king a side and the waiting side not in
    // check, so the rows run with the real engine.
    QTest::newRow("checkmated") << position("8/8/8/8/8/6k1/6q1/7K/ w ") << "real"
                                << "Blue is checkmated";
    QTest::newRow("stalemated") << position("7k/8/8/8/8/1q6/8/K7/ w ") << "real"
                                << "Blue is stalemated";
    const QByteArray start = position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w kqKQ");
    QTest::newRow("engine missing") << start << "missing"
                                    << "could not be started";
    QTest::newRow("engine crashes") << start << "crash"
                                    << "stopped unexpectedly";
    QTest::newRow("engine silent") << start << "silent"
                                   << "did not answer in time";
    QTest::newRow("engine move does not fit") << start << "badmove"
                                              << "does not fit";
}

void tst_RunMove::failures() {
    QFETCH(QByteArray, input);
    QFETCH(QString, engine);
    QFETCH(QString, words);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WriteFile(folder.filePath("crafty.rc"), CraftyRc(1));
    // An empty array means that no input.dat is written at all, which is not the same as writing
    // an empty one.
    if (!input.isEmpty())
        WriteFile(folder.filePath("input.dat"), input);
    // An answer left over from an earlier run must not pass for this one's.
    WriteFile(folder.filePath("output.dat"), "setboard 8/8/8/8/8/8/8/8/ w - -\r\n");

    QProcessEnvironment environment = StarterEnvironment();
    // For "real" neither branch applies: ORVIK_STOCKFISH stays unset and the starter finds the
    // engine by its own search.
    if (engine == "missing") {
        environment.insert("ORVIK_STOCKFISH", "/nonexistent/stockfish");
    } else if (engine != "real") {
        const QString script = folder.filePath("stand-in-engine");
        WriteFile(script, EngineScript(engine));
        // Newly written files are not executable. The owner needs read permission as well, because
        // the shell has to open the script to run it.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::ExeOwner);
        environment.insert("ORVIK_STOCKFISH", script);
    }
    QCOMPARE(RunStarter(folder.path(), environment), 1);

    // Checks that the leftover answer written above was removed, so that a failed run cannot be
    // taken for a move.
    QVERIFY(!QFile::exists(folder.filePath("output.dat")));
    QVERIFY(!QFile::exists(folder.filePath("output.tmp")));
    const QString game = QString::fromLatin1(ReadFile(folder.filePath("game.001")));
    QVERIFY2(game.contains(words), qPrintable(game));
    QVERIFY(game.endsWith(CRLF));
    // A position Stockfish cannot take never reaches it.
    if (engine == "tracer")
        QVERIFY(!QFile::exists(folder.filePath("engine.started")));
}

// Which engine the starter runs without ORVIK_STOCKFISH: "stockfish" from an absolute PATH
// folder, else Debian's /usr/games/stockfish; never one from a relative PATH entry.
void tst_RunMove::enginePath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("standInRuns");
    // The temporary folder does not exist yet while the table is built, so %1 holds its place
    // until enginePath fills it in.
    QTest::newRow("found on PATH") << "%1/bin" << true;
    QTest::newRow("not on PATH: Debian's") << "/nonexistent" << false;
    // The starter runs inside the test's folder, where both "bin" and "." contain a script named
    // stockfish. A search that honoured relative entries would find one and leave its marker.
    QTest::newRow("relative PATH entry ignored") << "bin:." << false;
}

void tst_RunMove::enginePath() {
    QFETCH(QString, path);
    QFETCH(bool, standInRuns);
    // Rows where the script must not run depend on the installed engine to finish the move, so
    // they are skipped on machines without it.
    if (!standInRuns && !QFile::exists("/usr/games/stockfish"))
        QSKIP("needs Debian's stockfish in /usr/games");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WriteFile(folder.filePath("crafty.rc"), CraftyRc(1));
    WriteFile(folder.filePath("input.dat"),
              InputDat("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w kqKQ", "white"));
    QVERIFY(QDir(folder.path()).mkdir("bin"));
    for (const QString& script : {folder.filePath("bin/stockfish"), folder.filePath("stockfish")}) {
        // The "crash" script makes the two outcomes differ twice: it leaves the marker and leads
        // to exit code 1, whereas the installed engine leaves no marker and leads to 0.
        WriteFile(script, EngineScript("crash"));
        QFile::setPermissions(script, QFile::ReadOwner | QFile::ExeOwner);
    }
    QProcessEnvironment environment = StarterEnvironment();
    // arg() is called only when the placeholder is present, since Qt prints a warning for a string
    // without one.
    environment.insert("PATH", path.contains("%1") ? path.arg(folder.path()) : path);
    // The starter itself is started by its full path, so PATH only steers the engine search.
    const int exitCode = RunStarter(folder.path(), environment);
    QCOMPARE(QFile::exists(folder.filePath("engine.started")), standInRuns);
    QCOMPARE(exitCode, standInRuns ? 1 : 0);
}

// The stand-in starter that tests of the engine run install as runmove.pif.
void tst_RunMove::standIn() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WriteFile(folder.filePath("answer"), "setboard 8/8/8/8/8/8/8/8/ b - -\r\n");
    WriteFile(folder.filePath("record"), "done\r\n");
    // The steps work on names inside the folder. After them "answer" has become output.dat,
    // "record" has replaced the emptied game.001, and "answer" itself is gone, which the checks
    // below confirm one by one.
    QVERIFY(InstallStandInStarter(folder.path(),
                                  {"empty game.001", "sleep 0.1", "copy answer output.dat",
                                   "copy record game.001", "remove answer"}));
    QCOMPARE(RunStarter(folder.path(), StarterEnvironment(), folder.filePath("runmove.pif")), 0);
    QCOMPARE(ReadFile(folder.filePath("output.dat")),
             QByteArray("setboard 8/8/8/8/8/8/8/8/ b - -\r\n"));
    QCOMPARE(ReadFile(folder.filePath("game.001")), QByteArray("done\r\n"));
    QVERIFY(!QFile::exists(folder.filePath("answer")));
    const QList<QByteArray> ran = ReadFile(folder.filePath("standin.ran")).split('\n');
    // value() returns an empty array when a line is missing, so a short or absent standin.ran
    // fails the comparison instead of reading past the list.
    QCOMPARE(ran.value(0), QByteArray("0"));
    // The temporary folder may be reached through a symbolic link, so both paths are resolved
    // before they are compared.
    QCOMPARE(QDir(QString::fromLocal8Bit(ran.value(1))).canonicalPath(),
             QDir(folder.path()).canonicalPath());
}

ORVIK_TEST(tst_RunMove)
#include "tst_runmove.moc"
