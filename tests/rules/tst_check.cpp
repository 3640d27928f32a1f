/*
 * Exercises Check, and KingAttacked directly in the last test, with positions whose answers are
 * worked out by hand. Check works on a padded copy of the squares: for a trial it empties the
 * selected cell, writes the given code on the target, then looks for the king of the side to move
 * and asks whether it is attacked. NoMove skips the trial. The probes vary one attacker around a
 * fixed king, the positions cover king choice and pawn direction, and the trials cover moves on,
 * beside and far off the squares. A king that is not found counts as check.
 */
#include "BoardText.h"
#include "Check.h"
#include "KingAttacked.h"
#include "TestRegistry.h"

#include <QTest>

// The attack test and the check test: every probe, blocking, pawn direction, knights at the
// edges, which king is tested, trial moves and damaged input.
class tst_Check : public QObject {
    Q_OBJECT
private slots:
    void probes_data();
    void probes();
    void positions_data();
    void positions();
    void oddCells_data();
    void oddCells();
    void trials_data();
    void trials();
    void marginCell();
};

namespace {

// A marker well outside the piece codes -6 to 6. The data functions have no board to read from, so
// trials() swaps it for the code on the from-square.
constexpr int FromSquare = 1000; // the trial piece is the code standing on the from-square

struct Direction {
    const char* name;
    int dColumn;
    int dRow;
};

// Row 1 is written first, so "down" means a higher row number, which is also the way Red pawns
// advance.
constexpr Direction directions[8] = {
    {"right", +1, 0},       {"left", -1, 0},      {"down", 0, +1},       {"up", 0, -1},
    {"down-right", +1, +1}, {"up-right", +1, -1}, {"down-left", -1, +1}, {"up-left", -1, -1},
};

using BoardText::Piece;

char Of(char letter, Side side) {
    return side == Red ? static_cast<char>(std::tolower(letter))
                       : static_cast<char>(std::toupper(letter));
}

} // namespace

void tst_Check::probes_data() {
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("turn");
    QTest::addColumn<bool>("expected");

    // The tested king stands on (4,4); the other king on (8,1), on no ray and no jump from it.
    for (const Side side : {Red, Blue}) {
        const Side enemy = static_cast<Side>(-side);
        // From (4, 4) the other king is 4 columns and 3 rows away, so it neither attacks the
        // tested king nor blocks one of its rays.
        const QString base = Piece(Of('k', side), 4, 4) + Piece(Of('k', enemy), 8, 1);
        const char* sideName = side == Red ? "red" : "blue";
        for (const Direction& d : directions) {
            // Counts the steps to the last square before the edge: to the right, 4 + 4 = 8 still
            // fits and 9 does not, so far is 4. The shortest distance is 3, so the cell at
            // distance 2 used below lies strictly between the king and the far piece.
            int far = 0;
            while (4 + (far + 1) * d.dColumn >= 1 && 4 + (far + 1) * d.dColumn <= 8 &&
                   4 + (far + 1) * d.dRow >= 1 && 4 + (far + 1) * d.dRow <= 8)
                ++far;
            const bool diagonal = d.dColumn != 0 && d.dRow != 0;
            auto at = [&](int distance) {
                return std::pair{4 + distance * d.dColumn, 4 + distance * d.dRow};
            };
            auto row = [&](const char* what, const QString& pieces, bool expected) {
                QTest::newRow(
                    qPrintable(QStringLiteral("%1 king, %2: %3").arg(sideName, d.name, what)))
                    << base + pieces << int(side) << expected;
            };
            const auto [fc, fr] = at(far);
            const auto [mc, mr] = at(2);
            const auto [nc, nr] = at(1);
            row("queen far", Piece(Of('q', enemy), fc, fr), true);
            row("rook far", Piece(Of('r', enemy), fc, fr), !diagonal);
            row("bishop far", Piece(Of('b', enemy), fc, fr), diagonal);
            row("queen behind own piece",
                Piece(Of('q', enemy), fc, fr) + Piece(Of('n', side), mc, mr), false);
            // At distance 2 along a line a knight is no jump away, so it blocks its own queen
            // without attacking.
            row("queen behind enemy knight",
                Piece(Of('q', enemy), fc, fr) + Piece(Of('n', enemy), mc, mr), false);
            row("queen next", Piece(Of('q', enemy), nc, nr), true);
            // This adds a second enemy king to the one in the base position; that does no harm,
            // since the tested king belongs to the other side.
            row("king next", Piece(Of('k', enemy), nc, nr), true);
            row("king two away", Piece(Of('k', enemy), mc, mr), false);
            row("knight next", Piece(Of('n', enemy), nc, nr), false);
            // A Red king fears a Blue pawn one row higher, a Blue king a Red pawn one row lower.
            const bool pawnAttacks = diagonal && d.dRow == (side == Red ? +1 : -1);
            row("pawn next", Piece(Of('p', enemy), nc, nr), pawnAttacks);
            // A pawn attacks one cell away only, so even on the right diagonal it must not count
            // at distance 2.
            row("pawn two away", Piece(Of('p', enemy), mc, mr), false);
            row("own queen far", Piece(Of('q', side), fc, fr), false);
        }
        const int jumps[8][2] = {{+2, +1}, {+2, -1}, {+1, -2}, {-1, -2},
                                 {-2, -1}, {-2, +1}, {-1, +2}, {+1, +2}};
        for (const auto& jump : jumps)
            QTest::newRow(qPrintable(
                QStringLiteral("%1 king, knight %2,%3").arg(sideName).arg(jump[0]).arg(jump[1])))
                << base + Piece(Of('n', enemy), 4 + jump[0], 4 + jump[1]) << int(side) << true;
        QTest::newRow(qPrintable(QStringLiteral("%1 king, own knight a jump away").arg(sideName)))
            << base + Piece(Of('n', side), 6, 5) << int(side) << false;
        // Knights from the edges and corners, where some jump cells lie in the margin.
        struct Edge {
            int column, row, knightColumn, knightRow;
            bool expected;
        };
        // From (1, 1) four of the eight jumps leave the board on the left and some of the rest
        // leave it at the top, so probes read margin cells and must find nothing there. The false
        // entries put the knight near the king but no jump away: (2, 2), (3, 3) and, from (1, 4),
        // (3, 4).
        const Edge edges[] = {{1, 1, 2, 3, true},  {1, 1, 3, 2, true}, {1, 1, 2, 2, false},
                              {1, 1, 3, 3, false}, {8, 8, 7, 6, true}, {8, 8, 6, 7, true},
                              {1, 8, 2, 6, true},  {1, 8, 3, 7, true}, {8, 1, 7, 3, true},
                              {8, 1, 6, 2, true},  {1, 4, 2, 6, true}, {1, 4, 3, 5, true},
                              {1, 4, 3, 3, true},  {1, 4, 2, 2, true}, {1, 4, 3, 4, false},
                              {5, 8, 4, 6, true},  {5, 8, 7, 7, true}, {5, 1, 3, 2, true}};
        for (const Edge& e : edges)
            QTest::newRow(qPrintable(QStringLiteral("%1 king %2,%3, knight %4,%5")
                                         .arg(sideName)
                                         .arg(e.column)
                                         .arg(e.row)
                                         .arg(e.knightColumn)
                                         .arg(e.knightRow)))
                << Piece(Of('k', side), e.column, e.row) + Piece(Of('k', enemy), 4, 4) +
                       Piece(Of('n', enemy), e.knightColumn, e.knightRow)
                << int(side) << e.expected;
    }
}

void tst_Check::probes() {
    QFETCH(QString, position);
    QFETCH(int, turn);
    QFETCH(bool, expected);
    const BoardState state = BoardText::State(position.toStdString(), static_cast<Side>(turn));
    QCOMPARE(Check(state, NoMove, 0, 0), expected ? FlagTrue : FlagFalse);
}

void tst_Check::positions_data() {
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("turn");
    QTest::addColumn<bool>("expected");
    const QString start = QStringLiteral("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
    QTest::newRow("start, red to move") << start << 1 << false;
    QTest::newRow("start, blue to move") << start << -1 << false;
    QTest::newRow("rook far along the row") << "k11 R81 K88" << 1 << true;
    QTest::newRow("rook far, own piece between") << "k11 n41 R81 K88" << 1 << false;
    QTest::newRow("rook far, enemy piece between") << "k11 N41 R81 K88" << 1 << false;
    // The diagonal runs (5, 4), (6, 5), (7, 6), (8, 7). The pawn on it is too far to attack but
    // still hides the queen.
    QTest::newRow("pawn two away blocks queen behind it") << "k54 P76 Q87 K11" << 1 << false;
    QTest::newRow("red king 5,4, blue pawn 4,5") << "k54 P45 K18" << 1 << true;
    QTest::newRow("red king 5,4, blue pawn 6,5") << "k54 P65 K18" << 1 << true;
    QTest::newRow("red king 5,4, blue pawn 4,3") << "k54 P43 K18" << 1 << false;
    QTest::newRow("red king 5,4, blue pawn 6,3") << "k54 P63 K18" << 1 << false;
    QTest::newRow("red king 5,4, blue pawn 5,5") << "k54 P55 K18" << 1 << false;
    QTest::newRow("red king 5,4, blue pawn beside") << "k54 P44 K18" << 1 << false;
    QTest::newRow("blue king 5,5, red pawn 4,4") << "K55 p44 k11" << -1 << true;
    QTest::newRow("blue king 5,5, red pawn 6,4") << "K55 p64 k11" << -1 << true;
    QTest::newRow("blue king 5,5, red pawn 4,6") << "K55 p46 k11" << -1 << false;
    QTest::newRow("blue king 5,5, red pawn 6,6") << "K55 p66 k11" << -1 << false;
    QTest::newRow("blue king 5,5, red pawn 5,4") << "K55 p54 k11" << -1 << false;
    // Two Red kings: the one in the highest column, and within it the highest row, is tested.
    QTest::newRow("two kings, higher column attacked") << "k23 k67 R61 K88" << 1 << true;
    // The rook on (2, 8) attacks the king on (2, 3), but the one on (6, 7) is the king tested, so
    // there is no check.
    QTest::newRow("two kings, lower column attacked") << "k23 k67 R28 K88" << 1 << false;
    QTest::newRow("two kings, same column, higher row attacked") << "k62 k67 R17 K88" << 1 << true;
    QTest::newRow("two kings, same column, lower row attacked") << "k62 k67 R12 K88" << 1 << false;
    QTest::newRow("two blue kings, higher column attacked") << "K23 K67 r61 k88" << -1 << true;
    QTest::newRow("two blue kings, lower column attacked") << "K23 K67 r28 k88" << -1 << false;
    // A missing king reads as check, even with no attacker on the board as in the rows below.
    QTest::newRow("no red king, red to move") << "K88 r11" << 1 << true;
    QTest::newRow("no blue king, blue to move") << "k11" << -1 << true;
    QTest::newRow("empty board") << "" << 1 << true;
    // Any turn but Red's tests the Blue king, as the rows with 0, 2 and -7 show.
    QTest::newRow("turn 0 tests blue, attacked") << "k11 K88 r81" << 0 << true;
    QTest::newRow("turn 0 tests blue, only red attacked") << "k11 K88 R81" << 0 << false;
    QTest::newRow("turn 2 tests blue") << "k11 K88 r81" << 2 << true;
    QTest::newRow("turn -7 tests blue") << "k11 K88 r81" << -7 << true;
    QTest::newRow("turn 0 without blue king") << "k11" << 0 << true;
}

void tst_Check::positions() {
    QFETCH(QString, position);
    QFETCH(int, turn);
    QFETCH(bool, expected);
    BoardState state = BoardText::State(position.toStdString(), static_cast<Side>(turn));
    // With NoMove neither the arguments nor the selection matter.
    state.SelectedX = 77;
    state.SelectedY = -3;
    QCOMPARE(Check(state, NoMove, 0, 0), expected ? FlagTrue : FlagFalse);
    QCOMPARE(Check(state, NoMove, 5, 5), expected ? FlagTrue : FlagFalse);
    // The 16-bit limits would show up as a wrong answer if the coordinates were used despite
    // NoMove.
    QCOMPARE(Check(state, NoMove, 32767, -32768), expected ? FlagTrue : FlagFalse);
}

// Cells that hold no piece of the six kinds (only from a damaged file or message), and the tray.
void tst_Check::oddCells_data() {
    QTest::addColumn<int>("code");
    // 7 and -7 lie just past the last kind, the pawn's 6. The 16-bit limits are here because
    // -32768 has no positive counterpart in 16 bits, which matters to code that negates a piece to
    // compare sides.
    for (const int code : {7, -7, 99, -99, 32767, -32768, 100})
        QTest::newRow(qPrintable(QString::number(code))) << code;
}

void tst_Check::oddCells() {
    QFETCH(int, code);
    // An odd code never attacks, but it does block a ray.
    BoardState state = BoardText::State("k44 K88", Red);
    // Every empty square gets the code, so the king on (4, 4) has it on all its rays, pawn cells
    // and knight jumps at once.
    for (int column = 1; column <= 8; ++column)
        for (int row = 1; row <= 8; ++row)
            if (state.Board(column, row) == NoPiece)
                state.Board(column, row) = static_cast<PieceCode>(code);
    QCOMPARE(Check(state, NoMove, 0, 0), FlagFalse);
    state = BoardText::State("k44 R84 K88", Red);
    // The cell lies between the king on (4, 4) and the rook on (8, 4), which would give check if
    // the code were taken for an empty square.
    state.Board(6, 4) = static_cast<PieceCode>(code);
    QCOMPARE(Check(state, NoMove, 0, 0), FlagFalse);

    // The tray is never copied: a full one beside the king attacks nothing.
    state = BoardText::State("k81 K18", Red);
    // Column 9 would touch the king on column 8 if the tray were copied, and its queens would give
    // check.
    for (int column = 9; column <= 12; ++column)
        for (int row = 1; row <= 8; ++row)
            state.Board(column, row) = static_cast<PieceCode>(column <= 10 ? -Queen : -Knight);
    QCOMPARE(Check(state, NoMove, 0, 0), FlagFalse);
}

void tst_Check::trials_data() {
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("fromX");
    QTest::addColumn<int>("fromY");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("piece");
    QTest::addColumn<bool>("expected");
    // The bishop on (5, 3) is all that stands between the king on (5, 1) and the rook on (5, 8),
    // so the answer tells whether something still blocks column 5 after the trial.
    const QString pinned = QStringLiteral("k51 b53 R58 K18");
    QTest::newRow("capture of the only attacker")
        << "k51 R56 r16 K18" << 1 << 1 << 6 << 5 << 6 << FromSquare << false;
    QTest::newRow("piece leaves the line") << pinned << 1 << 5 << 3 << 6 << 4 << FromSquare << true;
    QTest::newRow("piece moves along the line")
        << pinned << 1 << 5 << 3 << 5 << 5 << FromSquare << false;
    // This fixes the order of the trial: the from-cell is emptied first and the target written
    // after. The other way round the bishop would be wiped and the answer would be check.
    QTest::newRow("trial onto its own square")
        << pinned << 1 << 5 << 3 << 5 << 3 << FromSquare << false;
    QTest::newRow("king onto an attacked square")
        << "k51 R68 K18" << 1 << 5 << 1 << 6 << 1 << FromSquare << true;
    QTest::newRow("king off an attacked square")
        << "k51 R58 K18" << 1 << 5 << 1 << 4 << 1 << FromSquare << false;
    QTest::newRow("king along the attacking ray")
        << "k51 R58 K18" << 1 << 5 << 1 << 5 << 2 << FromSquare << true;
    QTest::newRow("blue king captures its attacker")
        << "K58 r57 k11" << -1 << 5 << 8 << 5 << 7 << FromSquare << false;
    QTest::newRow("blue king captures a defended attacker")
        << "K58 r57 r17 k11" << -1 << 5 << 8 << 5 << 7 << FromSquare << true;
    QTest::newRow("king trial, two kings: the highest column is tested")
        << "k21 k71 R78 K18" << 1 << 2 << 1 << 3 << 1 << FromSquare << true;
    // The king is searched for after the move. On (8, 2) the moved king has the highest column, so
    // it is tested instead of the one on (5, 1), and the rook on (8, 8) attacks it.
    QTest::newRow("king trial moves past the other king")
        << "k21 k51 R88 K18" << 1 << 2 << 1 << 8 << 2 << FromSquare << true;
    // A Red bishop on (5, 4) would still block. The Blue rook written there attacks down the
    // column through the emptied (5, 3).
    QTest::newRow("trial places the given code, not the square's")
        << pinned << 1 << 5 << 3 << 5 << 4 << int(-Rook) << true;
    // Margin targets: the piece leaves the squares and blocks nothing.
    QTest::newRow("target column 9") << pinned << 1 << 5 << 3 << 9 << 3 << FromSquare << true;
    QTest::newRow("target column 0") << pinned << 1 << 5 << 3 << 0 << 3 << FromSquare << true;
    // The search covers the 64 squares only, so a king in the margin is a missing king and gives
    // check although nothing attacks it.
    QTest::newRow("king onto row 0 is not found")
        << "k51 K18" << 1 << 5 << 1 << 5 << 0 << FromSquare << true;
    QTest::newRow("king onto column 9 is not found")
        << "k81 K18" << 1 << 8 << 1 << 9 << 1 << FromSquare << true;
    // Beyond the work grid a write is skipped: the copy keeps that cell as it was.
    QTest::newRow("selection beyond the grid keeps the piece")
        << pinned << 1 << 100 << 3 << 6 << 4 << int(Bishop) << false;
    // Column -9 becomes -1 with the offset of 8, just off the grid, so nothing is lifted and the
    // bishop on (5, 3) goes on blocking.
    QTest::newRow("selection -9 beyond the grid")
        << pinned << 1 << -9 << 3 << 6 << 4 << int(Bishop) << false;
    // Column and row -8 become work cell (0, 0), which exists and is already empty, so lifting
    // from it changes nothing.
    QTest::newRow("selection -8 is a margin cell")
        << pinned << 1 << -8 << -8 << 6 << 4 << int(Bishop) << false;
    // The two writes are skipped independently: the bishop is lifted from (5, 3), its placing is
    // dropped, and the column lies open.
    QTest::newRow("target beyond the grid")
        << pinned << 1 << 5 << 3 << 40 << 3 << FromSquare << true;
    QTest::newRow("target at the 16-bit limits")
        << pinned << 1 << 5 << 3 << 32767 << -32768 << FromSquare << true;
    QTest::newRow("selection at the 16-bit limits")
        << pinned << 1 << -32768 << 32767 << 5 << 4 << int(Bishop) << false;
}

void tst_Check::trials() {
    QFETCH(QString, position);
    QFETCH(int, turn);
    QFETCH(int, fromX);
    QFETCH(int, fromY);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, piece);
    QFETCH(bool, expected);
    BoardState state = BoardText::State(position.toStdString(), static_cast<Side>(turn));
    state.SelectedX = static_cast<std::int16_t>(fromX);
    state.SelectedY = static_cast<std::int16_t>(fromY);
    // Board is read at the selection here, so a row whose selection lies off the squares must give
    // an explicit code instead of FromSquare.
    const PieceCode code =
        piece == FromSquare ? state.Board(fromX, fromY) : static_cast<PieceCode>(piece);
    const BoardState before = state;
    QCOMPARE(Check(state, code, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)),
             expected ? FlagTrue : FlagFalse);
    // The trial happens on a copy; the caller's squares and selection must survive it.
    QVERIFY(state.Board == before.Board);
    QCOMPARE(state.SelectedX, before.SelectedX);
    QCOMPARE(state.SelectedY, before.SelectedY);
}

// The cell next to a king on an edge column lies in the margin; castling's step can test it.
void tst_Check::marginCell() {
    WorkBoard work(BoardText::FromText("k81 P82"));
    // Moves the king by hand from board column 8 to column 9, which is work column 17.
    work(16, 9) = NoPiece;
    work(17, 9) = King;
    // The Blue pawn on (8,2) stands diagonally below the margin cell, on a Red king's pawn ray.
    QVERIFY(KingAttacked(work, 17, 9, Red));
    // Asked for Blue, the same pawn is a friend and attacks nothing.
    QVERIFY(!KingAttacked(work, 17, 9, Blue));
    // Nothing stands beyond the grid.
    QVERIFY(!KingAttacked(work, -1, 9, Red));
    QVERIFY(!KingAttacked(work, 9, 25, Blue));
    // A corner of the margin: a knight's jump from here reaches column or row -1, so the probes
    // themselves leave the grid.
    QVERIFY(!KingAttacked(work, 1, 1, Red));
}

ORVIK_TEST(tst_Check)
#include "tst_check.moc"
