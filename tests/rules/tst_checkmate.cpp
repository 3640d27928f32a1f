#include "BoardText.h"
#include "Check.h"
#include "CheckMate.h"
#include "MoveInput.h"
#include "TestRegistry.h"

#include <QPoint>
#include <QTest>

// The checkmate and stalemate search, with Check asked with NoMove beside it as the position
// verdict asks both, and held against the move input: no safe move exactly when the input accepts
// none (castling aside, which the search never tries).
class tst_CheckMate : public QObject {
    Q_OBJECT
private slots:
    void positions_data();
    void positions();
    void kingsOnly_data();
    void kingsOnly();
    void refusedDoubleStepIsNoWayOut_data();
    void refusedDoubleStepIsNoWayOut();
};

namespace {

constexpr std::int16_t UnsetX = 42; // a selection no trial can leave behind
constexpr std::int16_t UnsetY = 43;

} // namespace

// Each row: position, side to move, CheckMate's answer, Check with NoMove, and the selection
// left behind (the piece of the last trial; 0, 0 when no trial is made).
void tst_CheckMate::positions_data() {
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("turn");
    QTest::addColumn<bool>("noSafeMove");
    QTest::addColumn<bool>("inCheck");
    QTest::addColumn<int>("selectedX");
    QTest::addColumn<int>("selectedY");
    const QString start = QStringLiteral("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
    QTest::newRow("start, red") << start << 1 << false << false << 1 << 2;
    QTest::newRow("start, blue") << start << -1 << false << false << 1 << 7;
    QTest::newRow("checkmate in two moves")
        << "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR" << -1 << true << true << 8 << 7;
    QTest::newRow("smothered mate, many pieces")
        << "r3k2r/ppp2ppp/8/1N1Q4/2B1B3/2N5/PP2PnPP/R5RK" << -1 << true << true << 8 << 7;
    QTest::newRow("smothered mate, four queens")
        << "r3k2r/pQp2ppp/7Q/1N1Q4/Q1B1B3/2N5/PP2PnPP/R5RK" << -1 << true << true << 8 << 7;
    QTest::newRow("stalemate, eight pinned pieces")
        << "K45 B44 B46 B35 B55 R34 R54 R36 R56 r41 r48 r15 r85 b12 b72 b18 b78 k81" << -1 << true
        << false << 5 << 6;
    QTest::newRow("stalemate, queen") << "k11 Q32 K55" << 1 << true << false << 1 << 1;
    QTest::newRow("stalemate, blue") << "K88 q67 k44" << -1 << true << false << 8 << 8;
    QTest::newRow("check, king escapes") << "k51 R58 K18" << 1 << false << true << 5 << 1;
    QTest::newRow("kings and one blue pawn, red to move")
        << "k11 K88 P45" << 1 << false << false << 1 << 1;
    QTest::newRow("kings and one blue pawn, blue to move")
        << "k11 K88 P45" << -1 << false << false << 4 << 5;
    // A rook between its king and an enemy rook keeps its moves along the column.
    QTest::newRow("pinned rook moves along its column")
        << "k11 r14 R18 R82 R28 K88" << 1 << false << false << 1 << 4;
    QTest::newRow("pinned rook takes its attacker")
        << "k11 r12 R13 R82 R28 K88" << 1 << false << false << 1 << 2;
    QTest::newRow("pinned bishop, boxed king: stalemate")
        << "k11 b12 R18 R28 K88" << 1 << true << false << 1 << 2;
    // A walk ends on the first piece it meets: the square behind it would have blocked.
    QTest::newRow("walk ends at the enemy it captures")
        << "k11 R18 R82 B43 N25 r45 K88" << 1 << true << true << 4 << 5;
    // Only a pawn's double step from its start row blocks the check.
    QTest::newRow("double step blocks the check")
        << "K18 P17 B28 P47 b81 k61" << -1 << false << true << 4 << 7;
    QTest::newRow("double step blocks, enemy knight beside")
        << "K18 P17 B28 P47 b81 k61 n55" << -1 << false << true << 4 << 7;
    // The move input refuses a double step onto a square beside an enemy pawn, so it is no way
    // out of the check either.
    QTest::newRow("double step beside an enemy pawn: checkmate")
        << "K18 P17 B28 P47 b81 k61 p55" << -1 << true << true << 4 << 7;
    QTest::newRow("only the refused double step blocks: checkmate of Blue")
        << "K88 B78 P57 P87 k14 b22 p45" << -1 << true << true << 8 << 8;
    QTest::newRow("only the refused double step blocks: checkmate of Red")
        << "k81 b71 p52 p82 K15 B27 P44" << 1 << true << true << 8 << 2;
    QTest::newRow("double step barred: checkmate")
        << "K18 P17 B28 P47 b81 k61 n46" << -1 << true << true << 2 << 8;
    // Castling is never tried: the free castling square does not count.
    QTest::newRow("only the castling squares are safe")
        << "k51 R65 R45 N73 K18" << 1 << true << false << 5 << 1;
    QTest::newRow("red pawn on row 8 has no trial")
        << "k11 Q32 K55 p88" << 1 << true << false << 1 << 1;
    QTest::newRow("red pawn on row 7 steps") << "k11 Q32 K55 p87" << 1 << false << false << 8 << 7;
    QTest::newRow("blue pawn on row 1 has no trial")
        << "K88 q67 k44 P11" << -1 << true << false << 8 << 8;
    QTest::newRow("blue pawn on row 2 steps")
        << "K88 q67 k44 P12" << -1 << false << false << 1 << 2;
    QTest::newRow("red pawn blocked, captures the attacker")
        << "k11 Q32 K55 p21 R22" << 1 << false << false << 2 << 1;
    QTest::newRow("the first safe piece stops the search")
        << "k51 K58 p12 p32" << 1 << false << false << 1 << 2;
    QTest::newRow("a move onto the enemy king is a capture")
        << "k11 K22 P84" << 1 << false << true << 1 << 1;
    QTest::newRow("no red king: every trial is check")
        << "K88 r11 p45" << 1 << true << true << 4 << 5;
    QTest::newRow("no piece of the side to move") << "K88 k11 P45" << 0 << true << false << 0 << 0;
    QTest::newRow("turn 0 takes no part") << start << 0 << true << false << 0 << 0;
    QTest::newRow("turn 2 takes no part") << start << 2 << true << false << 0 << 0;
    QTest::newRow("turn -2 takes no part") << start << -2 << true << false << 0 << 0;
}

void tst_CheckMate::positions() {
    QFETCH(QString, position);
    QFETCH(int, turn);
    QFETCH(bool, noSafeMove);
    QFETCH(bool, inCheck);
    QFETCH(int, selectedX);
    QFETCH(int, selectedY);
    BoardState state = BoardText::State(position.toStdString(), static_cast<Side>(turn));
    state.SelectedX = UnsetX;
    state.SelectedY = UnsetY;
    const BoardState before = state;
    QCOMPARE(CheckMate(state), noSafeMove ? FlagTrue : FlagFalse);
    if (selectedX == 0) {
        QCOMPARE(state.SelectedX, UnsetX);
        QCOMPARE(state.SelectedY, UnsetY);
    } else {
        QCOMPARE(int(state.SelectedX), selectedX);
        QCOMPARE(int(state.SelectedY), selectedY);
    }
    QVERIFY(state.Board == before.Board);
    QCOMPARE(Check(before, NoMove, 0, 0), inCheck ? FlagTrue : FlagFalse);
    const auto accepted = MoveInput::FirstAccepted(before);
    QVERIFY2(accepted.has_value() != noSafeMove,
             accepted ? qPrintable(QStringLiteral("the move input accepts %1,%2 to %3,%4")
                                       .arg(accepted->FromX)
                                       .arg(accepted->FromY)
                                       .arg(accepted->ToX)
                                       .arg(accepted->ToY))
                      : "the move input accepts no move");
}

void tst_CheckMate::kingsOnly_data() {
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("turn");
    QTest::newRow("two kings") << "k11 K88" << 1;
    QTest::newRow("two kings, blue") << "k11 K88" << -1;
    QTest::newRow("two kings side by side") << "k44 K45" << 1;
    QTest::newRow("one king") << "k11" << -1;
    QTest::newRow("three kings") << "k11 k33 K88" << 1;
    QTest::newRow("empty board") << "" << 1;
    QTest::newRow("two kings, turn 0") << "k11 K88" << 0;
}

// Nothing but kings on the squares: no safe move, at once, whatever the tray holds.
void tst_CheckMate::kingsOnly() {
    QFETCH(QString, position);
    QFETCH(int, turn);
    BoardState state = BoardText::State(position.toStdString(), static_cast<Side>(turn));
    for (int column = 9; column <= 12; ++column)
        for (int row = 1; row <= 7; ++row)
            state.Board(column, row) = static_cast<PieceCode>(column < 11 ? Queen : -Rook);
    state.SelectedX = UnsetX;
    state.SelectedY = UnsetY;
    QCOMPARE(CheckMate(state), FlagTrue);
    QCOMPARE(state.SelectedX, UnsetX);
    QCOMPARE(state.SelectedY, UnsetY);
}

// A check that only a pawn's double step beside an enemy pawn would block: the step would leave
// the king safe, but the move input refuses it, and so the search finds no way out.
void tst_CheckMate::refusedDoubleStepIsNoWayOut_data() {
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("turn");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("Blue, e2-e4 beside d4")
        << "K88 B78 P57 P87 k14 b22 p45" << -1 << QPoint(5, 7) << QPoint(5, 5);
    QTest::newRow("Red, e7-e5 beside d5")
        << "k81 b71 p52 p82 K15 B27 P44" << 1 << QPoint(5, 2) << QPoint(5, 4);
}

void tst_CheckMate::refusedDoubleStepIsNoWayOut() {
    QFETCH(QString, position);
    QFETCH(int, turn);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    BoardState state = BoardText::State(position.toStdString(), static_cast<Side>(turn));
    QCOMPARE(Check(state, NoMove, 0, 0), FlagTrue);
    state.SelectedX = static_cast<std::int16_t>(from.x());
    state.SelectedY = static_cast<std::int16_t>(from.y());
    const PieceCode pawn = state.Board(from.x(), from.y());
    QCOMPARE(
        Check(state, pawn, static_cast<std::int16_t>(to.x()), static_cast<std::int16_t>(to.y())),
        FlagFalse);
    QVERIFY(!MoveInput::Accepts(state, from.x(), from.y(), to.x(), to.y()));
    QCOMPARE(CheckMate(state), FlagTrue);
}

ORVIK_TEST(tst_CheckMate)
#include "tst_checkmate.moc"
