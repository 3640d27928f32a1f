/*
 * Feeds CastleCheck a position, a side and a destination, and compares its answer with the one
 * worked out by hand. The rows show how the answer arises: the king of the side to move is looked
 * up on the board, tested where it stands, then tested again one column nearer the destination.
 * The destination therefore matters only for the direction of that step. Positions are written as
 * piece lists, and the runner also checks that the state comes back unchanged.
 */
#include "BoardText.h"
#include "CastleCheck.h"
#include "TestRegistry.h"

#include <QTest>

// The castling safety test: the king's square and the square it passes, never the destination.
class tst_CastleCheck : public QObject {
    Q_OBJECT
private slots:
    void cases_data();
    void cases();
};

namespace {

using BoardText::Piece;

} // namespace

void tst_CastleCheck::cases_data() {
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("column"); // destination, board coordinates
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("expected");

    // Each castling with each of its squares attacked by an enemy rook down that square's column.
    for (const Side side : {Red, Blue}) {
        const bool red = side == Red;
        const int home = red ? 1 : 8;
        // The rook stands four rows from the home row for either side, on a column with nothing
        // between, so it attacks one home-row square of interest. The enemy king in the base
        // position, on column 8, is out of its way.
        const int rookRow = red ? 5 : 4;
        const QString base =
            red ? QStringLiteral("k51 r11 r81 K86") : QStringLiteral("K58 R18 R88 k83");
        const char enemyRook = red ? 'R' : 'r';
        struct Square {
            const char* name;
            int column;
            bool expected;
        };
        // The flag is the answer expected while that square is attacked, so it stays true for the
        // destination and, on the long side, for column 2.
        const Square shortSquares[] = {
            {"king's square", 5, false}, {"passed square", 6, false}, {"destination", 7, true}};
        const Square longSquares[] = {{"king's square", 5, false},
                                      {"passed square", 4, false},
                                      {"destination", 3, true},
                                      {"column 2", 2, true}};
        const char* sideName = red ? "red" : "blue";
        QTest::newRow(qPrintable(QStringLiteral("%1 short, nothing attacked").arg(sideName)))
            << base << int(side) << 7 << home << true;
        QTest::newRow(qPrintable(QStringLiteral("%1 long, nothing attacked").arg(sideName)))
            << base << int(side) << 3 << home << true;
        for (const Square& s : shortSquares)
            QTest::newRow(qPrintable(QStringLiteral("%1 short, %2 attacked").arg(sideName, s.name)))
                << base + Piece(enemyRook, s.column, rookRow) << int(side) << 7 << home
                << s.expected;
        for (const Square& s : longSquares)
            QTest::newRow(qPrintable(QStringLiteral("%1 long, %2 attacked").arg(sideName, s.name)))
                << base + Piece(enemyRook, s.column, rookRow) << int(side) << 3 << home
                << s.expected;
    }

    // The bishop's diagonal runs (8, 3), (7, 2), (6, 1) and misses the king on (5, 1), so the step
    // alone gives false.
    QTest::newRow("passed square attacked by a bishop") << "k51 B83 K18" << 1 << 7 << 1 << false;
    QTest::newRow("passed square attacked by a knight") << "k51 N73 K18" << 1 << 7 << 1 << false;
    QTest::newRow("passed square attacked by a queen") << "k51 Q65 K18" << 1 << 7 << 1 << false;
    QTest::newRow("long passed square attacked by a knight")
        << "k51 N33 K88" << 1 << 3 << 1 << false;
    // Blue pawns attack toward row 1: from (7, 2) these are (6, 1) and (8, 1), which leaves both
    // the king and the destination (7, 1) unattacked.
    QTest::newRow("blue pawn beside the passed square only")
        << "k51 P72 K18" << 1 << 7 << 1 << false;
    QTest::newRow("blue pawn attacking column 2 and 4") << "k51 P32 K88" << 1 << 3 << 1 << false;
    QTest::newRow("red pawn beside blue's passed square") << "K58 p77 k11" << -1 << 7 << 8 << false;
    QTest::newRow("blue pawn attacking only the destination")
        << "k51 P82 K18" << 1 << 7 << 1 << true;

    // A king off its home square is tested the same way (the castling patterns refuse it later).
    QTest::newRow("king away from home, next square attacked")
        << "k43 R57 K18" << 1 << 6 << 3 << false;
    QTest::newRow("king away from home, only destination attacked")
        << "k43 R67 K18" << 1 << 6 << 3 << true;
    // The king steps over whatever stands next to it.
    QTest::newRow("own knight on the passed square, attacked")
        << "k51 n61 R65 K18" << 1 << 7 << 1 << false;
    QTest::newRow("own knight on the passed square, safe") << "k51 n61 K18" << 1 << 7 << 1 << true;
    // The stepping king replaces the bishop, and no other piece attacks (6, 1).
    QTest::newRow("enemy bishop on the passed square") << "k51 B61 K18" << 1 << 7 << 1 << true;
    // A destination column equal to the king's steps toward the higher column.
    QTest::newRow("destination column equal, right attacked")
        << "k51 R65 K18" << 1 << 5 << 1 << false;
    QTest::newRow("destination column equal, left attacked")
        << "k51 R45 K18" << 1 << 5 << 1 << true;
    // Two Red kings: the one found last (highest column, then row) is tested and stepped.
    QTest::newRow("two kings, the other king steps into attack")
        << "k51 k76 R88 K18" << 1 << 7 << 1 << false;
    // The king on (7, 6) is the one tested. Its column equals the destination, so it steps to (8,
    // 6); the rook on (5, 5) attacks neither square, only the other king.
    QTest::newRow("two kings, the home king attacked only")
        << "k51 k76 R55 K18" << 1 << 7 << 1 << true;
    // The king on (5, 6) steps toward column 3, to (4, 6). The rook attacks along row 1, where the
    // other king stands.
    QTest::newRow("two kings, same column: highest row")
        << "k51 k56 R11 K18" << 1 << 3 << 1 << true;
    QTest::newRow("two kings, same column: highest row attacked")
        << "k51 k56 R16 K88" << 1 << 3 << 1 << false;
    // Edge columns: the step lands in the margin, where a pawn ray still reaches.
    QTest::newRow("king on column 8 steps into the margin")
        << "k81 P82 K18" << 1 << 10 << 1 << false;
    // The king steps from column 1 to column 0, which the pawn on (1, 2) attacks diagonally.
    QTest::newRow("king on column 1 steps into the margin")
        << "k11 P12 K88" << 1 << -1 << 1 << false;
    // Without a king of the side to move the answer is false, attacked or not.
    QTest::newRow("no red king") << "K58 r18" << 1 << 7 << 1 << false;
    QTest::newRow("empty board") << "" << -1 << 7 << 8 << false;
    QTest::newRow("turn 0 castles the blue king") << "K58 k51" << 0 << 7 << 8 << true;
    QTest::newRow("turn 0, blue passed square attacked") << "K58 k51 r64" << 0 << 7 << 8 << false;
    // The rook attacks (6, 1) beside the Red king, and the destination row is Red's too, yet turn
    // 0 still tests the Blue king.
    QTest::newRow("turn 0, only red attacked") << "K58 k51 R64" << 0 << 7 << 1 << true;
}

void tst_CastleCheck::cases() {
    QFETCH(QString, position);
    QFETCH(int, turn);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(bool, expected);
    BoardState state = BoardText::State(position.toStdString(), static_cast<Side>(turn));
    state.SelectedX = 3; // never consulted
    state.SelectedY = 7;
    const BoardState before = state;
    // The rows hold board coordinates while CastleCheck takes work grid ones, 8 higher: column 7
    // is passed as 15.
    const auto padded = [](int value) { return static_cast<std::int16_t>(value + 8); };
    QCOMPARE(CastleCheck(state, padded(column), padded(row)), expected);
    // The destination row is not used.
    for (const int otherRow : {-32768, -8, 0, 9, 16, 100, 32767})
        QCOMPARE(CastleCheck(state, padded(column), static_cast<std::int16_t>(otherRow)), expected);
    QVERIFY(state.Board == before.Board);
    QVERIFY(state.PrevBoard == before.PrevBoard);
    QCOMPARE(state.Turn, before.Turn);
}

ORVIK_TEST(tst_CastleCheck)
#include "tst_castlecheck.moc"
