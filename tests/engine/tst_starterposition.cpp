/*
 * Feeds text straight into StarterSettings and StarterPosition and compares the search limits,
 * position lines, refusals and move records that come out. Each test takes its rows from the data
 * slot of the same name. A position goes through FromSetboard, which throws StarterFailure on
 * unreadable text; Problem then gives the reason to refuse a readable one, and ApplyMove changes
 * it and returns a sentence about the move. SetboardLine serves as the full picture of a position,
 * both for the expected result and to show that a rejected move changed nothing.
 */
#include "StarterFailure.h"
#include "StarterPosition.h"
#include "StarterSettings.h"
#include "TestRegistry.h"

#include <QTest>
#include <sstream>

// The starter's side of the exchange without any process: reading the game's files, checking
// a position before Stockfish sees it, and applying the engine's move.
class tst_StarterPosition : public QObject {
    Q_OBJECT
private slots:
    void levels_data();
    void levels();
    void lines_data();
    void lines();
    void unreadable_data();
    void unreadable();
    void problem_data();
    void problem();
    void applyMove_data();
    void applyMove();
    void misfit_data();
    void misfit();
};

// What the game writes into crafty.rc for each level, then the limits the starter plays with.
void tst_StarterPosition::levels_data() {
    // The expected values show the rules: "st" is in seconds and becomes milliseconds, a missing
    // "st" gives 5000, and a depth of 0 stands for no "sd" line. Skill rises with the time, from 5
    // at one second to 10 at ten and 15 at 55, and is 20 when no time is given.
    QTest::addColumn<QByteArray>("levelLines");
    QTest::addColumn<int>("skill");
    QTest::addColumn<int>("moveTimeMs");
    QTest::addColumn<int>("depth");
    QTest::newRow("level 0") << QByteArray() << 20 << 5000 << 0;
    // The same time as level 2; the depth of 1 on top is what lowers the skill from 5 to 0.
    QTest::newRow("level 1") << QByteArray("st=1\r\nsd=1\r\n") << 0 << 1000 << 1;
    QTest::newRow("level 2") << QByteArray("st=1\r\n") << 5 << 1000 << 0;
    QTest::newRow("level 3") << QByteArray("st=10\r\n") << 10 << 10000 << 0;
    QTest::newRow("level 4") << QByteArray("st=55\r\n") << 15 << 55000 << 0;
    QTest::newRow("level 5") << QByteArray() << 20 << 5000 << 0;
    // A depth without a time does not weaken the engine: skill stays 20 and the time stays at its
    // default.
    QTest::newRow("a deep search alone keeps full strength")
        << QByteArray("sd=12\r\n") << 20 << 5000 << 12;
    // Zero seconds is raised to 100 ms and a depth of 500 is cut to 64. The skill is that of the
    // shortest time, 5.
    QTest::newRow("values out of range are held in bounds")
        << QByteArray("st=0\r\nsd=500\r\n") << 5 << 100 << 64;
    // "1x" must be dropped as a whole and not read as 1, which leaves the depth at 0. The last
    // line counts in spite of capitals and blanks, so its 2 seconds give 2000 ms and skill 10.
    QTest::newRow("values that are no numbers are ignored")
        << QByteArray("st=fast\r\nsd=1x\r\nST = 2 \r\n") << 10 << 2000 << 0;
}

void tst_StarterPosition::levels() {
    QFETCH(QByteArray, levelLines);
    QFETCH(int, skill);
    QFETCH(int, moveTimeMs);
    QFETCH(int, depth);
    // The level's lines stand between the fixed head and "xboard", so the reader has to pass over
    // settings it does not use, and over the stray CR at the end.
    std::istringstream rc(("alarm=off\r\nbatch=on\r\nponder=off\r\nverbose=0\r\nlog=off\r\n" +
                           levelLines + "xboard\r\n\r\r\n")
                              .toStdString());
    const SearchLimits limits = StarterSettings::Read(rc).Limits();
    QCOMPARE(limits.SkillLevel, skill);
    QCOMPARE(limits.MoveTimeMs, moveTimeMs);
    QCOMPARE(limits.Depth, depth);
}

// The fields after "setboard ", then the FEN Stockfish gets and the answer line written back.
void tst_StarterPosition::lines_data() {
    // The two outputs differ in form. The FEN has no slash after the last row, lists Blue's
    // castling letters first and ends with the counters "0 1"; the answer line keeps the slash,
    // lists Red's letters first and ends with a dash.
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("answer");
    QTest::newRow("start") << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w kqKQ"
                           << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
                           << "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w kqKQ -";
    // Nothing after the side means no castling rights, and both outputs then show a dash in that
    // place.
    QTest::newRow("no rights, trailing blank") << "4k3/8/8/8/8/8/8/4K3/ b "
                                               << "4k3/8/8/8/8/8/8/4K3 b - - 0 1"
                                               << "setboard 4k3/8/8/8/8/8/8/4K3/ b - -";
    // Red's king on e8 and rook on a8 keep "q", while "k" goes because h8 is empty. Blue's king
    // stands on d1, so "K" and "Q" both go although a rook is on h1.
    QTest::newRow("rights without king or rook at home are dropped")
        << "r3k3/8/8/8/8/8/8/3K3R/ w kqKQ"
        << "r3k3/8/8/8/8/8/8/3K3R w q - 0 1"
        << "setboard r3k3/8/8/8/8/8/8/3K3R/ w q -";
    QTest::newRow("a dash for no rights") << "4k3/8/8/8/8/8/8/4K3/ w -"
                                          << "4k3/8/8/8/8/8/8/4K3 w - - 0 1"
                                          << "setboard 4k3/8/8/8/8/8/8/4K3/ w - -";
    // The letters may come in any order: "Qk" is read and then written as "kQ" in the answer line.
    QTest::newRow("placement without the last slash") << "4k2r/8/8/8/8/8/8/R3K3 b Qk"
                                                      << "4k2r/8/8/8/8/8/8/R3K3 b Qk - 0 1"
                                                      << "setboard 4k2r/8/8/8/8/8/8/R3K3/ b kQ -";
}

void tst_StarterPosition::lines() {
    QFETCH(QString, fields);
    QFETCH(QString, fen);
    QFETCH(QString, answer);
    // Both lines come from one object, so a row also shows that reading the text once is enough
    // for either output.
    const StarterPosition position = StarterPosition::FromSetboard(fields.toStdString());
    QCOMPARE(QString::fromStdString(position.Fen()), fen);
    QCOMPARE(QString::fromStdString(position.SetboardLine()), answer);
}

void tst_StarterPosition::unreadable_data() {
    QTest::addColumn<QString>("fields");
    QTest::newRow("empty") << "";
    QTest::newRow("no side") << "4k3/8/8/8/8/8/8/4K3/";
    QTest::newRow("side not w or b") << "4k3/8/8/8/8/8/8/4K3/ x kq";
    // One unknown letter spoils the field, even with a valid "k" beside it.
    QTest::newRow("strange castling letter") << "4k3/8/8/8/8/8/8/4K3/ w kz";
    QTest::newRow("bad placement character") << "4k3/8/8/8/8/8/8/4K0/ w ";
    // The counters of a full FEN are not accepted here. The fields end with the castling rights,
    // so anything after them makes the text unreadable.
    QTest::newRow("more fields") << "4k3/8/8/8/8/8/8/4K3/ w - - 0 1";
}

void tst_StarterPosition::unreadable() {
    QFETCH(QString, fields);
    // Passes only if a StarterFailure is thrown; no exception, or one of an unrelated type, fails
    // the row.
    QVERIFY_THROWS_EXCEPTION(StarterFailure, StarterPosition::FromSetboard(fields.toStdString()));
}

// A position and the words of the refusal; empty when Stockfish may be given the position.
void tst_StarterPosition::problem_data() {
    // These texts are readable, so FromSetboard accepts them all and the objection has to come
    // from Problem. Its message names the side at fault, which is why many rows come once for Blue
    // and once for Red.
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("problem");
    QTest::newRow("start") << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w kqKQ"
                           << "";
    QTest::newRow("no blue king") << "4k3/8/8/8/8/8/8/8/ w "
                                  << "Blue has no king";
    QTest::newRow("no red king") << "8/8/8/8/8/8/8/4K3/ b "
                                 << "Red has no king";
    QTest::newRow("two red kings") << "k3k3/8/8/8/8/8/8/4K3/ w "
                                   << "Red has more than one king";
    // Row 1 is the top row of the placement. A Blue pawn there should already have been promoted,
    // and on row 8 the same holds for a Red one.
    QTest::newRow("pawn on the first row") << "P3k3/8/8/8/8/8/8/4K3/ w "
                                           << "first or the last";
    QTest::newRow("pawn on the last row") << "4k3/8/8/8/8/8/8/p3K3/ b "
                                          << "first or the last";
    QTest::newRow("nine pawns") << "4k3/pppppppp/p7/8/8/8/8/4K3/ w "
                                << "more than 8 pawns";
    // Eight pieces on the first row, eight pawns and one more queen make 17. The pawns are exactly
    // at their limit of 8, so it is the total that is refused.
    QTest::newRow("seventeen pieces") << "qqqqkqqq/pppppppp/q7/8/8/8/8/4K3/ w "
                                      << "more than 16 pieces";
    // Being in check matters only for the side that is not to move, because it would mean that its
    // king could be taken at once. The row after next has the same board with Blue to move and is
    // accepted.
    QTest::newRow("waiting side in check by a rook") << "4k3/8/8/8/8/8/8/r3K3/ b "
                                                     << "Blue is in check, but it is Red's turn";
    QTest::newRow("side to move in check is fine") << "4k3/8/8/8/8/8/8/r3K3/ w "
                                                   << "";
    // The pawn on d2 attacks diagonally toward row 8 and so reaches the king on e1. The row for
    // Blue's pawn on d7 mirrors it toward row 1.
    QTest::newRow("check by a red pawn (toward row 8)") << "4k3/8/8/8/8/8/3p4/4K3/ b "
                                                        << "Blue is in check";
    QTest::newRow("blue pawn does not attack backwards") << "4k3/8/8/8/8/8/3P4/4K3/ b "
                                                         << "";
    QTest::newRow("check by a blue pawn (toward row 1)") << "4k3/3P4/8/8/8/8/8/4K3/ w "
                                                         << "Red is in check";
    QTest::newRow("red pawn does not attack backwards") << "4k3/3p4/8/8/8/8/8/4K3/ w "
                                                        << "";
    QTest::newRow("check by a knight") << "4k3/8/3N4/8/8/8/8/4K3/ w "
                                       << "Red is in check";
    // The bishop on a4 reaches e8 through b5, c6 and d7. Rows below put a queen and a rook on the
    // same square: the queen gives check, the rook does not.
    QTest::newRow("check by a bishop") << "4k3/8/8/8/B7/8/8/4K3/ w "
                                       << "Red is in check";
    QTest::newRow("check by a queen on a diagonal") << "4k3/8/8/8/Q7/8/8/4K3/ w "
                                                    << "Red is in check";
    QTest::newRow("check by a queen on a file") << "4k3/8/8/8/8/8/8/4Q1K1/ w "
                                                << "Red is in check";
    // The board of the row above plus a pawn on e7. It stands between the queen on e1 and the king
    // on e8, so the line is cut and there is no check.
    QTest::newRow("blocked line") << "4k3/4p3/8/8/8/8/8/4Q1K1/ w "
                                  << "";
    QTest::newRow("rook does not move diagonally") << "4k3/8/8/8/R7/8/8/4K3/ w "
                                                   << "";
    // Adjacent kings attack each other. With Blue to move, Red is the waiting side and therefore
    // the one named.
    QTest::newRow("kings side by side") << "8/8/8/3kK3/8/8/8/8/ w "
                                        << "Red is in check";
}

void tst_StarterPosition::problem() {
    QFETCH(QString, fields);
    QFETCH(QString, problem);
    const StarterPosition position = StarterPosition::FromSetboard(fields.toStdString());
    const QString found = QString::fromStdString(position.Problem());
    // An empty text is contained in every string, so a row that expects no problem needs an exact
    // comparison; contains() would let any refusal pass.
    if (problem.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.contains(problem), qPrintable(found));
}

// A position, the engine's move, the answer line afterwards and a word of the move's record.
void tst_StarterPosition::applyMove_data() {
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("move");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("record");
    // Both kings and all four rooks stand at home with nothing between them, so one board serves
    // castling to either side and the ways to lose a right.
    const QString castlingRows = "r3k2r/8/8/8/8/8/8/R3K2R/";
    QTest::newRow("first move")
        << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w kqKQ"
        << "e2e4"
        << "setboard rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/ b kqKQ -"
        << "Blue played e2-e4.";
    // Castling is given as the king's move alone, e1 to g1. The rook has to follow from h1 to f1,
    // and Blue loses both its rights while Red keeps "kq".
    QTest::newRow("blue castles king side") << castlingRows + " w kqKQ"
                                            << "e1g1"
                                            << "setboard r3k2r/8/8/8/8/8/8/R4RK1/ b kq -"
                                            << "Blue castled on the king side";
    QTest::newRow("blue castles queen side") << castlingRows + " w kqKQ"
                                             << "e1c1"
                                             << "setboard r3k2r/8/8/8/8/8/8/2KR3R/ b kq -"
                                             << "queen side";
    QTest::newRow("red castles king side") << castlingRows + " b kqKQ"
                                           << "e8g8"
                                           << "setboard r4rk1/8/8/8/8/8/8/R3K2R/ w KQ -"
                                           << "Red castled on the king side";
    QTest::newRow("red castles queen side") << castlingRows + " b kqKQ"
                                            << "e8c8"
                                            << "setboard 2kr3r/8/8/8/8/8/8/R3K2R/ w KQ -"
                                            << "Red castled on the queen side";
    // A king step of one column is an ordinary move even while castling is allowed: the rooks stay
    // where they are, but both of Red's rights are lost.
    QTest::newRow("a king step loses both rights") << castlingRows + " b kqKQ"
                                                   << "e8d8"
                                                   << "setboard r2k3r/8/8/8/8/8/8/R3K2R/ w KQ -"
                                                   << "Red played e8-d8.";
    QTest::newRow("a rook move loses its right") << castlingRows + " w kqKQ"
                                                 << "h1h5"
                                                 << "setboard r3k2r/8/8/7R/8/8/8/R3K3/ b kqQ -"
                                                 << "h1-h5";
    // Two rights go with one move: "Q" because the rook leaves a1, and "q" because Red's rook on
    // a8 is taken. "k" and "K" remain.
    QTest::newRow("taking a rook in its corner loses that right")
        << castlingRows + " w kqKQ"
        << "a1a8"
        << "setboard R3k2r/8/8/8/8/8/8/4K2R/ b kK -"
        << "Blue played a1xa8, taking a rook.";
    // The fifth character names the new piece in lower case for either side. On the board it takes
    // the mover's colour, so Blue's "q" becomes "Q" and Red's "r" below stays "r".
    QTest::newRow("blue promotes to a queen") << "7k/P5pp/8/8/8/8/8/K7/ w "
                                              << "a7a8q"
                                              << "setboard Q6k/6pp/8/8/8/8/8/K7/ b - -"
                                              << "promoted to a queen";
    QTest::newRow("blue promotes to a knight, taking")
        << "1r5k/P7/8/8/8/8/8/K7/ w "
        << "a7b8n"
        << "setboard 1N5k/8/8/8/8/8/8/K7/ b - -"
        << "Blue played a7xb8 and promoted to a knight, taking a rook.";
    QTest::newRow("red promotes to a rook") << "7k/8/8/8/8/8/7p/K7/ b "
                                            << "h2h1r"
                                            << "setboard 7k/8/8/8/8/8/8/K6r/ w - -"
                                            << "Red played h2-h1 and promoted to a rook.";
}

void tst_StarterPosition::applyMove() {
    QFETCH(QString, fields);
    QFETCH(QString, move);
    QFETCH(QString, answer);
    QFETCH(QString, record);
    StarterPosition position = StarterPosition::FromSetboard(fields.toStdString());
    // Has to be read before ApplyMove, which passes the turn to the other side.
    const Side mover = position.Turn();
    const QString written = QString::fromStdString(position.ApplyMove(move.toStdString()));
    // Some rows give only a few words of the sentence, so it is searched instead of compared
    // whole. The position is compared exactly on the next line.
    QVERIFY2(written.contains(record), qPrintable(written));
    QCOMPARE(QString::fromStdString(position.SetboardLine()), answer);
    QCOMPARE(position.Turn(), static_cast<Side>(-mover));
}

// Moves that cannot be played leave a failure, never a changed position.
void tst_StarterPosition::misfit_data() {
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("move");
    const QString start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w kqKQ";
    QTest::newRow("other side's piece") << start << "e7e5";
    QTest::newRow("empty square") << start << "e4e5";
    // The queen on d1 would land on Blue's own king.
    QTest::newRow("onto an own piece") << start << "d1e1";
    QTest::newRow("off the board") << start << "e2e9";
    QTest::newRow("too short") << start << "e2";
    // A move has four characters, or five with a promotion letter; "e2e4qq" has six.
    QTest::newRow("too long") << start << "e2e4qq";
    QTest::newRow("promotion letter without promotion") << start << "e2e4q";
    // The counterpart of the row above: a letter is refused without a promotion, and a pawn
    // reaching the last row is refused without a letter.
    QTest::newRow("promotion without letter") << "7k/P7/8/8/8/8/8/K7/ w "
                                              << "a7a8";
    QTest::newRow("promotion to a king") << "7k/P7/8/8/8/8/8/K7/ w "
                                         << "a7a8k";
    // A king going two columns from e1 counts as castling, which is impossible here because h1
    // holds no rook.
    QTest::newRow("castling without its rook") << "4k3/8/8/8/8/8/8/4K3/ w "
                                               << "e1g1";
    QTest::newRow("taking a king") << "4k3/8/8/8/8/8/8/4K2r/ w "
                                   << "e1e8";
}

void tst_StarterPosition::misfit() {
    QFETCH(QString, fields);
    QFETCH(QString, move);
    StarterPosition position = StarterPosition::FromSetboard(fields.toStdString());
    // The line covers placement, side to move and castling rights, so comparing it again after the
    // exception shows that ApplyMove failed before changing any of them.
    const std::string before = position.SetboardLine();
    QVERIFY_THROWS_EXCEPTION(StarterFailure, position.ApplyMove(move.toStdString()));
    QCOMPARE(position.SetboardLine(), before);
}

ORVIK_TEST(tst_StarterPosition)
#include "tst_starterposition.moc"
