/*
 * Checks three parts of the board model against hand-written expectations: PieceStart fills a
 * whole state, PieceToTray files a captured piece in columns 9 to 12, and WorkBoard copies the
 * squares into a larger grid. Columns 1 to 8 of a BoardGrid are the squares and the rest is the
 * tray, so the tests look at both areas to catch a write in the wrong one.
 */
#include "PieceStart.h"
#include "PieceToTray.h"
#include "TestRegistry.h"
#include "WorkBoard.h"

#include <QTest>

// Board model: the start position and the capture tray.
class tst_BoardModel : public QObject {
    Q_OBJECT
private slots:
    void startPosition();
    void trayCases_data();
    void trayCases();
    void ninthPawnTouchesNothing();
    void workBoardIgnoresTray();
};

void tst_BoardModel::startPosition() {
    BoardState state;
    // Stray codes in both trays prove that a new game clears them; without them the tray loop
    // below could pass on cells that were empty from the start.
    state.Board(9, 1) = Queen;
    state.PrevBoard(12, 8) = -Pawn;
    state.Turn = Red;
    PieceStart(state);
    // The table is indexed row first while Board takes the column first: expected[0][3], the Red
    // queen, is Board(4, 1).
    const PieceCode expected[8][8] = {
        {5, 4, 3, 2, 1, 3, 4, 5},         {6, 6, 6, 6, 6, 6, 6, 6},
        {0, 0, 0, 0, 0, 0, 0, 0},         {0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0},         {0, 0, 0, 0, 0, 0, 0, 0},
        {-6, -6, -6, -6, -6, -6, -6, -6}, {-5, -4, -3, -2, -1, -3, -4, -5}};
    for (int row = 1; row <= 8; ++row)
        for (int column = 1; column <= 8; ++column)
            QCOMPARE(state.Board(column, row), expected[row - 1][column - 1]);
    for (int column = 9; column <= 12; ++column)
        for (int row = 1; row <= 8; ++row)
            QCOMPARE(state.Board(column, row), NoPiece);
    QVERIFY(state.Board == state.PrevBoard);
    for (Flag f : {state.CastleP2QueenSide, state.CastleP2KingSide, state.CastleP1QueenSide,
                   state.CastleP1KingSide, state.PendingCastleP2QueenSide,
                   state.PendingCastleP2KingSide, state.PendingCastleP1QueenSide,
                   state.PendingCastleP1KingSide})
        QCOMPARE(f, FlagTrue);
    QCOMPARE(state.Turn, Red); // not a new game's business

    BoardState again = state;
    PieceStart(again);
    QVERIFY(again.Board == state.Board);
}

// Each row: the tray cells filled beforehand, the captured code, the cell that must receive it.
void tst_BoardModel::trayCases_data() {
    QTest::addColumn<QList<int>>("before"); // triples column, row, code
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::newRow("first red bishop") << QList<int>{} << 3 << 9 << 2;
    // Row 2 is taken, so the second bishop goes to row 3. With both filled the third lands on row
    // 3 again and does not spill into the knights' row 4.
    QTest::newRow("second red bishop") << QList<int>{9, 2, 3} << 3 << 9 << 3;
    QTest::newRow("third red bishop replaces") << QList<int>{9, 2, 3, 9, 3, 3} << 3 << 9 << 3;
    QTest::newRow("blue queen") << QList<int>{} << -2 << 11 << 1;
    QTest::newRow("second blue queen replaces") << QList<int>{11, 1, -2} << -2 << 11 << 1;
    QTest::newRow("red knight") << QList<int>{} << 4 << 9 << 4;
    QTest::newRow("blue rook second") << QList<int>{11, 6, -5} << -5 << 11 << 7;
    QTest::newRow("red pawn first") << QList<int>{} << 6 << 10 << 1;
    QTest::newRow("red pawn third") << QList<int>{10, 1, 6, 10, 2, 6} << 6 << 10 << 3;
    // Pawns take the lowest empty row of their column: with row 2 filled and row 1 empty the cell
    // is (10, 1), not (10, 3).
    QTest::newRow("pawn fills a gap") << QList<int>{10, 2, 6} << 6 << 10 << 1;
    QTest::newRow("blue pawn") << QList<int>{} << -6 << 12 << 1;
}

void tst_BoardModel::trayCases() {
    QFETCH(QList<int>, before);
    QFETCH(int, code);
    QFETCH(int, column);
    QFETCH(int, row);
    BoardGrid board;
    for (qsizetype i = 0; i + 2 < before.size(); i += 3)
        board(before[i], before[i + 1]) = static_cast<PieceCode>(before[i + 2]);
    // Copied before the call and changed in one cell, so comparing whole grids also fails on an
    // extra write.
    BoardGrid expected = board;
    expected(column, row) = static_cast<PieceCode>(code);
    PieceToTray(board, static_cast<PieceCode>(code));
    QVERIFY(board == expected);
}

void tst_BoardModel::ninthPawnTouchesNothing() {
    BoardState state;
    PieceStart(state);
    for (int row = 1; row <= 8; ++row)
        state.Board(12, row) = -Pawn;
    // Column 12 is full, and kings and NoPiece have no tray cell, so each call below must leave
    // the grid as it is.
    const BoardGrid before = state.Board;
    PieceToTray(state.Board, -Pawn);
    PieceToTray(state.Board, King);
    PieceToTray(state.Board, -King);
    PieceToTray(state.Board, NoPiece);
    QVERIFY(state.Board == before);
}

void tst_BoardModel::workBoardIgnoresTray() {
    BoardGrid board;
    for (int column = 9; column <= 12; ++column)
        for (int row = 1; row <= 8; ++row)
            board(column, row) = Queen;
    board(1, 1) = Rook;
    board(8, 8) = -King;
    const WorkBoard work(board);
    for (int c = 0; c < WorkBoard::Size; ++c)
        for (int r = 0; r < WorkBoard::Size; ++r) {
            // Square (1, 1) is work cell (9, 9), an offset of 8 both ways. A copied tray would
            // start at work column 17, outside the range skipped here.
            const bool square = c >= 9 && c <= 16 && r >= 9 && r <= 16;
            if (!square)
                QCOMPARE(work(c, r), NoPiece);
        }
    QCOMPARE(work(9, 9), Rook);
    QCOMPARE(work(16, 16), static_cast<PieceCode>(-King));
}

ORVIK_TEST(tst_BoardModel)
#include "tst_boardmodel.moc"
