/*
 * Checks ValidMove against tables of hand-written positions. Position texts name each piece by a
 * letter, a column and a row, so p42 is a red pawn on column 4, row 2; small letters are red and
 * positive, capitals blue and negative. Most tests build a state with BoardText::State, set the
 * rights, then select a piece and ask ValidMove for a verdict. Besides the verdict they check the
 * traces the call may leave: a castling rook moved on Board, pending rights cleared, PromotePiece
 * set. The moving piece itself stays where it was, since placing it is left to the caller.
 */
#include "BoardText.h"
#include "TestRegistry.h"
#include "ValidMove.h"

#include <QTest>

// The movement rules: geometry and blocking of every kind, the pawn's refusals, promotion,
// castling and the pending castling rights.
class tst_ValidMove : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls a slot named with _data before its partner, which then runs once per row and
    // reads the row through QFETCH. The column names and types given there must match those in the
    // QFETCH lines.
    void geometry_data();
    void geometry();
    void pawnRules_data();
    void pawnRules();
    void ownSquare_data();
    void ownSquare();
    void promotion_data();
    void promotion();
    void castling_data();
    void castling();
    void pendingRights_data();
    void pendingRights();
    void oddPieceCodes_data();
    void oddPieceCodes();
    void damagedCoordinates();
};

namespace {

// Sets the committed and the pending rights alike. FlagTrue is -1 and FlagFalse 0, which is how
// the tables below write them.
void SetRights(BoardState& state, Flag value) {
    state.CastleP2QueenSide = state.CastleP2KingSide = value;
    state.CastleP1QueenSide = state.CastleP1KingSide = value;
    state.PendingCastleP2QueenSide = state.PendingCastleP2KingSide = value;
    state.PendingCastleP1QueenSide = state.PendingCastleP1KingSide = value;
}

// The order is red queen side, red king side, blue queen side, blue king side, as the P2 rights
// are red's and the P1 rights blue's. A red rook leaving (1,1) therefore gives 0, -1, -1, -1 when
// all stood before.
QList<int> Pending(const BoardState& state) {
    return {state.PendingCastleP2QueenSide, state.PendingCastleP2KingSide,
            state.PendingCastleP1QueenSide, state.PendingCastleP1KingSide};
}

QList<int> Committed(const BoardState& state) {
    return {state.CastleP2QueenSide, state.CastleP2KingSide, state.CastleP1QueenSide,
            state.CastleP1KingSide};
}

// The move input's order: selection set, Board copied into PrevBoard, then the rule.
bool Try(BoardState& state, int fromX, int fromY, int x, int y, int* asked = nullptr) {
    // Try does not copy Board into PrevBoard itself. The caller must have made the two match,
    // because castling reads its squares from PrevBoard.
    state.SelectedX = static_cast<std::int16_t>(fromX);
    state.SelectedY = static_cast<std::int16_t>(fromY);
    const PieceCode piece = state.Board(fromX, fromY);
    return ValidMove(state, piece, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                     [asked](Side turn) {
                         if (asked)
                             ++*asked;
                         // A knight rather than a queen, so that promotion can tell this answer
                         // from the queen chosen when there is no chooser. It goes by the turn it
                         // is given, so a turn of 0 gives -Knight.
                         return static_cast<PieceCode>(turn == Red ? Knight : -Knight);
                     });
}

} // namespace

// Each row: a position, the side to move, the piece's square, and the map of accepted targets
// ('x'), row 1 first, each target tried on a fresh copy of the position.
void tst_ValidMove::geometry_data() {
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("fromX");
    QTest::addColumn<int>("fromY");
    QTest::addColumn<bool>("rights");
    QTest::addColumn<QString>("map");
    // The leading space lets this be appended to a piece. For a red mover p43 and n67 are its own
    // and P65 and N23 the enemy's, so the lines they block end before the first two and on the
    // last two.
    const QString blockers = QStringLiteral(" p43 P65 N23 n67");
    QTest::newRow("queen, open board") << "q45" << 1 << 4 << 5 << false
                                       << "...x...x/x..x..x./.x.x.x../..xxx.../xxx.xxxx/"
                                          "..xxx.../.x.x.x../x..x..x.";
    // From (4,5) the queen gets to (4,4) but not to p43 behind it, and to (5,6) but not to n67. It
    // takes P65 and N23 and goes no further, so (7,5), (8,5) and (1,2) stay closed.
    QTest::newRow("queen, blocked") << "q45" + blockers << 1 << 4 << 5 << false
                                    << ".......x/......x./.x...x../..xxx.../xxx.xx../"
                                       "..xxx.../.x.x..../x..x....";
    QTest::newRow("rook, blocked") << "r45" + blockers << 1 << 4 << 5 << false
                                   << "......../......../......../...x..../xxx.xx../"
                                      "...x..../...x..../...x....";
    QTest::newRow("bishop, blocked") << "b45" + blockers << 1 << 4 << 5 << false
                                     << ".......x/......x./.x...x../..x.x.../......../"
                                        "..x.x.../.x....../x.......";
    // The red bishop row with the colours swapped, and it expects the same map: the blocking
    // depends on own and enemy, not on red and blue.
    QTest::newRow("blue bishop, blocked the other way")
        << "B45 P43 p65 n23 N67" << -1 << 4 << 5 << false
        << ".......x/......x./.x...x../..x.x.../......../..x.x.../.x....../x.......";
    // All eight neighbours are taken, which does not hold a knight. Of its eight targets only
    // (5,3) is refused, because p53 is red like the knight, while P33 can be taken.
    QTest::newRow("knight, jumps over a ring of pawns")
        << "n45 p53 P33 p34 p44 p54 p35 p55 p36 p46 p56" << 1 << 4 << 5 << false
        << "......../......../..x...../.x...x../......../.x...x../..x.x.../........";
    QTest::newRow("knight, corner 1,1") << "N11" << -1 << 1 << 1 << false
                                        << "......../..x...../.x....../......../......../"
                                           "......../......../........";
    QTest::newRow("knight, corner 8,8") << "N88" << -1 << 8 << 8 << false
                                        << "......../......../......../......../......../"
                                           "......x./.....x../........";
    QTest::newRow("knight, edge 1,4") << "n14" << 1 << 1 << 4 << false
                                      << "......../.x....../..x...../......../..x...../"
                                         ".x....../......../........";
    QTest::newRow("knight, edge 8,5") << "n85" << 1 << 8 << 5 << false
                                      << "......../......../......x./.....x../......../"
                                         ".....x../......x./........";
    // p35 blocks and P55 can be taken. The square (4,4) is accepted although P55 attacks it, as
    // blue pawns capture towards row 1: this rule does not test whether a stepping king ends up
    // attacked.
    QTest::newRow("king, centre, own and enemy neighbours") << "k45 p35 P55" << 1 << 4 << 5 << false
                                                            << "......../......../......../"
                                                               "..xxx.../....x.../..xxx.../"
                                                               "......../........";
    QTest::newRow("king, corner") << "k11" << 1 << 1 << 1 << false
                                  << ".x....../xx....../......../......../......../"
                                     "......../......../........";
    // Columns 3 and 7 of row 1 are the castling targets, 4 and 6 plain steps. The next row repeats
    // the position without rights, and only the castling targets go.
    QTest::newRow("king, home with both castlings") << "r11 k51 r81 K58" << 1 << 5 << 1 << true
                                                    << "..xx.xx./...xxx../......../"
                                                       "......../......../......../"
                                                       "......../........";
    QTest::newRow("king, home without rights") << "r11 k51 r81 K58" << 1 << 5 << 1 << false
                                               << "...x.x../...xxx../......../......../"
                                                  "......../......../......../........";
    QTest::newRow("blue king, home with both castlings")
        << "R18 K58 R88 k51" << -1 << 5 << 8 << true
        << "......../......../......../"
           "......../......../......../"
           "...xxx../..xx.xx.";
    // Blue pawns move towards row 1 and start on row 7; red pawns move towards row 8 and start on
    // row 2. Only from the start row is the double step allowed.
    QTest::newRow("blue pawn, start row") << "P47" << -1 << 4 << 7 << false
                                          << "......../......../......../......../...x..../"
                                             "...x..../......../........";
    QTest::newRow("blue pawn, off the start row") << "P46" << -1 << 4 << 6 << false
                                                  << "......../......../......../......../"
                                                     "...x..../......../......../........";
    QTest::newRow("blue pawn, captures") << "P47 r36 n56" << -1 << 4 << 7 << false
                                         << "......../......../......../......../...x..../"
                                            "..xxx.../......../........";
    QTest::newRow("blue pawn, own pieces diagonally") << "P47 R36 N56" << -1 << 4 << 7 << false
                                                      << "......../......../......../"
                                                         "......../...x..../...x..../"
                                                         "......../........";
    QTest::newRow("blue pawn, blocked") << "P47 b46" << -1 << 4 << 7 << false
                                        << "......../......../......../......../......../"
                                           "......../......../........";
    QTest::newRow("blue pawn, double step target taken") << "P47 b45" << -1 << 4 << 7 << false
                                                         << "......../......../......../"
                                                            "......../......../...x..../"
                                                            "......../........";
    // A double step is refused when an enemy pawn stands beside its target on the same row. Here
    // p35 is next to (4,5), so only the single step is left.
    QTest::newRow("blue pawn, red pawn beside the double step")
        << "P47 p35" << -1 << 4 << 7 << false
        << "......../......../"
           "......../......../"
           "......../...x..../"
           "......../........";
    QTest::newRow("blue pawn, red knight beside the double step")
        << "P47 n55" << -1 << 4 << 7 << false
        << "......../......../"
           "......../......../"
           "...x..../...x..../"
           "......../........";
    // At the edge one neighbour of the target lies off the squares, column 0 here and column 9 in
    // the next row. The test on the other side must still find the red pawn.
    QTest::newRow("blue pawn on column 1, red pawn beside") << "P17 p25" << -1 << 1 << 7 << false
                                                            << "......../......../......../"
                                                               "......../......../x......./"
                                                               "......../........";
    QTest::newRow("blue pawn on column 8, red pawn beside") << "P87 p75" << -1 << 8 << 7 << false
                                                            << "......../......../......../"
                                                               "......../......../.......x/"
                                                               "......../........";
    QTest::newRow("red pawn, start row") << "p42" << 1 << 4 << 2 << false
                                         << "......../......../...x..../...x..../......../"
                                            "......../......../........";
    QTest::newRow("red pawn, captures, blue pawn beside the double step")
        << "p42 P33 P54" << 1 << 4 << 2 << false
        << "......../......../..xx..../......../......../......../......../........";
    // P53 is beside the single step's square (4,3), not beside (4,4). It can be taken and does not
    // stop the double step.
    QTest::newRow("red pawn, blue pawn beside the single step") << "p42 P53" << 1 << 4 << 2 << false
                                                                << "......../......../"
                                                                   "...xx.../...x..../"
                                                                   "......../......../"
                                                                   "......../........";
}

void tst_ValidMove::geometry() {
    QFETCH(QString, position);
    QFETCH(int, turn);
    QFETCH(int, fromX);
    QFETCH(int, fromY);
    QFETCH(bool, rights);
    QFETCH(QString, map);
    // Map asks about the targets one at a time and the state is parsed afresh for each, because an
    // accepted castling moves a rook and clears rights, and would spoil the answers that follow.
    const std::string actual = BoardText::Map([&](int x, int y) {
        BoardState state = BoardText::State(position.toStdString(), static_cast<Side>(turn));
        SetRights(state, rights ? FlagTrue : FlagFalse);
        return Try(state, fromX, fromY, x, y);
    });
    QCOMPARE(QString::fromStdString(actual), map);
}

// The pawn's tests one by one, each with the move it refuses and a neighbour it lets through.
void tst_ValidMove::pawnRules_data() {
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("fromX");
    QTest::addColumn<int>("fromY");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("expected");
    // The target holds an enemy so that the column distance is what refuses the move; on an empty
    // square the capture rule P7 would refuse it too.
    QTest::newRow("P1 two columns aside, onto an enemy") << "P47 r66" << 4 << 7 << 6 << 6 << false;
    QTest::newRow("P2 three rows") << "P47" << 4 << 7 << 4 << 4 << false;
    QTest::newRow("P3 blue backwards") << "P45" << 4 << 5 << 4 << 6 << false;
    QTest::newRow("P3 blue sideways onto an enemy") << "P45 r55" << 4 << 5 << 5 << 5 << false;
    QTest::newRow("P3 blue backwards capture") << "P45 r56" << 4 << 5 << 5 << 6 << false;
    QTest::newRow("P3 red backwards") << "p45" << 4 << 5 << 4 << 4 << false;
    QTest::newRow("P3 red sideways") << "p45" << 4 << 5 << 3 << 5 << false;
    QTest::newRow("P4 blue double step off row 7") << "P46" << 4 << 6 << 4 << 4 << false;
    QTest::newRow("P4 red double step off row 2") << "p43" << 4 << 3 << 4 << 5 << false;
    // The P5 rows vary what stands beside the double step's target. An enemy pawn on either side
    // refuses the step; a knight, an own pawn or a pawn beside the passed square does not.
    QTest::newRow("P5 red pawn left of the target") << "P47 p35" << 4 << 7 << 4 << 5 << false;
    QTest::newRow("P5 red pawn right of the target") << "P47 p55" << 4 << 7 << 4 << 5 << false;
    QTest::newRow("P5 red knight beside the target") << "P47 n55" << 4 << 7 << 4 << 5 << true;
    QTest::newRow("P5 blue pawn beside the target") << "P47 P55" << 4 << 7 << 4 << 5 << true;
    QTest::newRow("P5 red pawn beside the passed square") << "P47 p36" << 4 << 7 << 4 << 5 << true;
    QTest::newRow("P5 blue pawn beside red's target") << "p42 P34" << 4 << 2 << 4 << 4 << false;
    QTest::newRow("P5 red pawn beside red's target") << "p42 p34" << 4 << 2 << 4 << 4 << true;
    // The target is free, but the square passed over is not, and the colour of the piece there
    // does not matter: N46 is the pawn's own, P43 in the next row is the enemy's.
    QTest::newRow("P6 passed square taken by own piece") << "P47 N46" << 4 << 7 << 4 << 5 << false;
    QTest::newRow("P6 passed square taken, red") << "p42 P43" << 4 << 2 << 4 << 4 << false;
    QTest::newRow("P7 diagonal onto empty") << "P47" << 4 << 7 << 5 << 6 << false;
    QTest::newRow("P7 diagonal onto own piece") << "P47 N56" << 4 << 7 << 5 << 6 << false;
    QTest::newRow("P7 diagonal capture") << "P47 n56" << 4 << 7 << 5 << 6 << true;
    QTest::newRow("P7 red diagonal onto empty") << "p42" << 4 << 2 << 3 << 3 << false;
    QTest::newRow("P7 red diagonal capture") << "p42 N33" << 4 << 2 << 3 << 3 << true;
    QTest::newRow("P7 capture of the king") << "P47 k56" << 4 << 7 << 5 << 6 << true;
    QTest::newRow("P8 straight onto an enemy") << "P47 r46" << 4 << 7 << 4 << 6 << false;
    QTest::newRow("P8 red straight onto an enemy") << "p42 R43" << 4 << 2 << 4 << 3 << false;
    // One column and two rows at once: each distance is allowed by itself and r55 could be taken,
    // but the two may not be combined.
    QTest::newRow("P9 diagonal double step onto an enemy")
        << "P47 r55" << 4 << 7 << 5 << 5 << false;
    QTest::newRow("P9 red diagonal double step onto an enemy")
        << "p42 R54" << 4 << 2 << 5 << 4 << false;
}

void tst_ValidMove::pawnRules() {
    QFETCH(QString, position);
    QFETCH(int, fromX);
    QFETCH(int, fromY);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, expected);
    // The table has no side column, so the board is parsed once just to read the pawn's colour,
    // which becomes the side to move.
    const PieceCode pawn = BoardText::FromText(position.toStdString())(fromX, fromY);
    BoardState state = BoardText::State(position.toStdString(), pawn > 0 ? Red : Blue);
    const BoardState before = state;
    QCOMPARE(Try(state, fromX, fromY, x, y), expected);
    QVERIFY(state.Board == before.Board);
}

void tst_ValidMove::ownSquare_data() {
    QTest::addColumn<int>("code");
    for (const int code : {1, 2, 3, 4, 5, 6, -1, -2, -3, -4, -5, -6})
        QTest::newRow(qPrintable(QString::number(code))) << code;
}

// Clicking the selected piece's own square is refused for every kind, with no side effect.
void tst_ValidMove::ownSquare() {
    QFETCH(int, code);
    // After one plain square come those where a wrong acceptance could leave a trace: (5,1) and
    // (5,8) are the king homes, (1,1) and (8,8) are rook corners, and rows 1 and 8 are where pawns
    // promote.
    for (const auto& [column, row] : {std::pair{4, 5}, {5, 1}, {5, 8}, {1, 1}, {8, 8}}) {
        BoardState state;
        state.Board(column, row) = static_cast<PieceCode>(code);
        state.PrevBoard = state.Board;
        state.Turn = code > 0 ? Red : Blue;
        SetRights(state, FlagTrue);
        int asked = 0;
        QVERIFY(!Try(state, column, row, column, row, &asked));
        QCOMPARE(asked, 0);
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE(Pending(state), (QList<int>{-1, -1, -1, -1}));
    }
}

void tst_ValidMove::promotion_data() {
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("fromX");
    QTest::addColumn<int>("fromY");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("promotePiece");
    QTest::newRow("blue pawn steps to row 1")
        << "P42" << -1 << 4 << 2 << 4 << 1 << true << 1 << int(-Knight);
    QTest::newRow("blue pawn captures onto row 1")
        << "P42 r51" << -1 << 4 << 2 << 5 << 1 << true << 1 << int(-Knight);
    // A refused move must not raise the question: the chooser is called only for a step that is
    // itself accepted, and PromotePiece stays NoPiece.
    QTest::newRow("blue pawn blocked on row 1")
        << "P42 r41" << -1 << 4 << 2 << 4 << 1 << false << 0 << int(NoPiece);
    QTest::newRow("blue pawn diagonal onto empty row 1")
        << "P42" << -1 << 4 << 2 << 3 << 1 << false << 0 << int(NoPiece);
    QTest::newRow("red pawn steps to row 8")
        << "p47" << 1 << 4 << 7 << 4 << 8 << true << 1 << int(Knight);
    QTest::newRow("red pawn captures onto row 8")
        << "p47 R38" << 1 << 4 << 7 << 3 << 8 << true << 1 << int(Knight);
    QTest::newRow("red pawn short of row 8")
        << "p46" << 1 << 4 << 6 << 4 << 7 << true << 0 << int(NoPiece);
    QTest::newRow("blue pawn short of row 1")
        << "P43" << -1 << 4 << 3 << 4 << 2 << true << 0 << int(NoPiece);
    // The chooser is told Turn, the side whose move is being entered.
    QTest::newRow("turn 0 promotes a red pawn for blue")
        << "p47" << 0 << 4 << 7 << 4 << 8 << true << 1 << int(-Knight);
}

void tst_ValidMove::promotion() {
    QFETCH(QString, position);
    QFETCH(int, turn);
    QFETCH(int, fromX);
    QFETCH(int, fromY);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, expected);
    QFETCH(int, asked);
    QFETCH(int, promotePiece);
    BoardState state = BoardText::State(position.toStdString(), static_cast<Side>(turn));
    const BoardState before = state;
    int count = 0;
    QCOMPARE(Try(state, fromX, fromY, x, y, &count), expected);
    QCOMPARE(count, asked);
    QCOMPARE(int(state.PromotePiece), promotePiece);
    QVERIFY(state.Board == before.Board); // the caller places the chosen piece

    // Without a chooser the choice is the queen, the chooser's preselected answer.
    state = before;
    // The copy was taken before Try made its selection, so restoring it dropped the selection and
    // it is set again.
    state.SelectedX = static_cast<std::int16_t>(fromX);
    state.SelectedY = static_cast<std::int16_t>(fromY);
    QCOMPARE(ValidMove(state, state.Board(fromX, fromY), static_cast<std::int16_t>(x),
                       static_cast<std::int16_t>(y), PromotionChooser{}),
             expected);
    const int queen = turn == Red ? Queen : -Queen;
    // asked is 1 exactly where the pawn promotes, so it also tells here whether a queen or nothing
    // is expected. With turn 0 the queen is -Queen, as turn is not Red.
    QCOMPARE(int(state.PromotePiece), asked ? queen : int(NoPiece));
}

// Each row: position, Turn, committed rights, a cell of PrevBoard changed beforehand
// (column, row, code; column 0 for none), the king's move, the verdict, and Board and the
// pending rights afterwards.
void tst_ValidMove::castling_data() {
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("turn");
    QTest::addColumn<QList<int>>("rights");
    QTest::addColumn<QList<int>>("prevCell");
    QTest::addColumn<QList<int>>("move");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QList<int>>("pending");
    const QString red = QStringLiteral("r11 k51 r81 K58");
    const QString blue = QStringLiteral("R18 K58 R88 k51");
    const QList<int> all{-1, -1, -1, -1};
    const QList<int> none{};
    // The king goes to column 7, yet the expected board still has it on column 5: ValidMove moves
    // only the rook, from 8 to 6. Both of red's pending rights go, blue's stay.
    QTest::newRow("red short") << red << 1 << all << none << QList<int>{5, 1, 7, 1} << true
                               << "r11 k51 r61 K58" << QList<int>{0, 0, -1, -1};
    QTest::newRow("red long") << red << 1 << all << none << QList<int>{5, 1, 3, 1} << true
                              << "r41 k51 r81 K58" << QList<int>{0, 0, -1, -1};
    QTest::newRow("blue short") << blue << -1 << all << none << QList<int>{5, 8, 7, 8} << true
                                << "R18 K58 R68 k51" << QList<int>{-1, -1, 0, 0};
    QTest::newRow("blue long") << blue << -1 << all << none << QList<int>{5, 8, 3, 8} << true
                               << "R48 K58 R88 k51" << QList<int>{-1, -1, 0, 0};
    QTest::newRow("red short, passed square attacked")
        << red + " R65" << 1 << all << none << QList<int>{5, 1, 7, 1} << false << red + " R65"
        << all;
    QTest::newRow("red short, king attacked")
        << red + " R55" << 1 << all << none << QList<int>{5, 1, 7, 1} << false << red + " R55"
        << all;
    // An attacked destination does not stop the rule: R75 covers (7,1) and the move is still
    // accepted. The king's own square and the passed one are what count in the rows above.
    QTest::newRow("red short, only the destination attacked")
        << red + " R75" << 1 << all << none << QList<int>{5, 1, 7, 1} << true
        << "r11 k51 r61 K58 R75" << QList<int>{0, 0, -1, -1};
    // Column 2 is crossed by the rook only. It may be attacked, but the next row shows that it has
    // to be empty.
    QTest::newRow("red long, only column 2 attacked")
        << red + " R25" << 1 << all << none << QList<int>{5, 1, 3, 1} << true
        << "r41 k51 r81 K58 R25" << QList<int>{0, 0, -1, -1};
    QTest::newRow("red long, column 2 taken")
        << red + " n21" << 1 << all << none << QList<int>{5, 1, 3, 1} << false << red + " n21"
        << all;
    // The lost right is the king side one, the second entry. Pending rights start at -1 in each
    // row whatever the committed ones are, and a refusal leaves them so.
    QTest::newRow("red short, right lost") << red << 1 << QList<int>{-1, 0, -1, -1} << none
                                           << QList<int>{5, 1, 7, 1} << false << red << all;
    QTest::newRow("red long, right lost") << red << 1 << QList<int>{0, -1, -1, -1} << none
                                          << QList<int>{5, 1, 3, 1} << false << red << all;
    QTest::newRow("red short with only blue's rights")
        << red << 1 << QList<int>{0, 0, -1, -1} << none << QList<int>{5, 1, 7, 1} << false << red
        << all;
    QTest::newRow("red short, passed square taken")
        << red + " b61" << 1 << all << none << QList<int>{5, 1, 7, 1} << false << red + " b61"
        << all;
    QTest::newRow("red short onto own piece")
        << red + " n71" << 1 << all << none << QList<int>{5, 1, 7, 1} << false << red + " n71"
        << all;
    // The castling squares are read from PrevBoard, the rook is moved on Board.
    QTest::newRow("passed square taken in PrevBoard only")
        << red << 1 << all << QList<int>{6, 1, int(Bishop)} << QList<int>{5, 1, 7, 1} << false
        << red << all;
    // The knight on Board at (6,1) does not count because PrevBoard is empty there, and the rook
    // placed on column 6 replaces it. That is why n61 is absent from the expected board.
    QTest::newRow("passed square taken in Board only")
        << red + " n61" << 1 << all << QList<int>{6, 1, int(NoPiece)} << QList<int>{5, 1, 7, 1}
        << true << "r11 k51 r61 K58" << QList<int>{0, 0, -1, -1};
    // A right that a loaded file carries without its rook castles nothing.
    QTest::newRow("right standing, corner empty")
        << "k51 K58" << 1 << all << none << QList<int>{5, 1, 7, 1} << false << "k51 K58" << all;
    // The corner must hold a rook of the side to move: an empty one, a knight or, in the next row,
    // the enemy's r18 refuses the castling.
    QTest::newRow("right standing, knight in the corner")
        << "k51 n81 K58" << 1 << all << none << QList<int>{5, 1, 7, 1} << false << "k51 n81 K58"
        << all;
    QTest::newRow("right standing, enemy rook in the corner")
        << "r18 K58 k51" << -1 << all << none << QList<int>{5, 8, 3, 8} << false << "r18 K58 k51"
        << all;
    // The rows are chosen by Turn, not by the piece.
    QTest::newRow("blue king castling with red to move")
        << blue << 1 << all << none << QList<int>{5, 8, 7, 8} << false << blue << all;
    QTest::newRow("red king castling with blue to move")
        << red << -1 << all << none << QList<int>{5, 1, 7, 1} << false << red << all;
    QTest::newRow("turn 0 castles nothing")
        << blue << 0 << all << none << QList<int>{5, 8, 7, 8} << false << blue << all;
    // Castling runs from column 5 of the home row to column 3 or 7 of the same row. Each of the
    // last four rows breaks one part of that: the home row, the start column, the level move, the
    // distance of two.
    QTest::newRow("two columns off the home row")
        << "k52 K58" << 1 << all << none << QList<int>{5, 2, 7, 2} << false << "k52 K58" << all;
    QTest::newRow("two columns from column 4")
        << "k41 r81 K58" << 1 << all << none << QList<int>{4, 1, 6, 1} << false << "k41 r81 K58"
        << all;
    QTest::newRow("two columns and one row")
        << red << 1 << all << none << QList<int>{5, 1, 7, 2} << false << red << all;
    QTest::newRow("three columns")
        << red << 1 << all << none << QList<int>{5, 1, 8, 1} << false << red << all;
}

void tst_ValidMove::castling() {
    QFETCH(QString, position);
    QFETCH(int, turn);
    QFETCH(QList<int>, rights);
    QFETCH(QList<int>, prevCell);
    QFETCH(QList<int>, move);
    QFETCH(bool, expected);
    QFETCH(QString, after);
    QFETCH(QList<int>, pending);
    BoardState state = BoardText::State(position.toStdString(), static_cast<Side>(turn));
    // All eight rights go up first and the committed four are then replaced by the row's, so a 0
    // among the pending ones afterwards can only come from ValidMove.
    SetRights(state, FlagTrue);
    state.CastleP2QueenSide = static_cast<Flag>(rights[0]);
    state.CastleP2KingSide = static_cast<Flag>(rights[1]);
    state.CastleP1QueenSide = static_cast<Flag>(rights[2]);
    state.CastleP1KingSide = static_cast<Flag>(rights[3]);
    // Has to come before the copy into before, since PrevBoard is compared with that copy at the
    // end.
    if (!prevCell.isEmpty())
        state.PrevBoard(prevCell[0], prevCell[1]) = static_cast<PieceCode>(prevCell[2]);
    const BoardState before = state;
    state.SelectedX = static_cast<std::int16_t>(move[0]);
    state.SelectedY = static_cast<std::int16_t>(move[1]);
    QCOMPARE(ValidMove(state, state.Board(move[0], move[1]), static_cast<std::int16_t>(move[2]),
                       static_cast<std::int16_t>(move[3]), {}),
             expected);
    // The after text lists its pieces in free order, so it is parsed and written out again to get
    // the same text form as Board.
    QCOMPARE(BoardText::ToText(state.Board),
             BoardText::ToText(BoardText::FromText(after.toStdString())));
    QVERIFY(state.PrevBoard == before.PrevBoard);
    QCOMPARE(Pending(state), pending);
    QCOMPARE(Committed(state), Committed(before));
    QCOMPARE(state.Turn, before.Turn);
}

// Each row: position, Turn, the move, the verdict, the pending rights afterwards (all were -1).
void tst_ValidMove::pendingRights_data() {
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("turn");
    QTest::addColumn<QList<int>>("move");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QList<int>>("pending");
    const QList<int> all{-1, -1, -1, -1};
    // An accepted king move clears both pending rights of the side to move, and not only from the
    // home square, as the next row shows with a king on (3,4). A refused one clears nothing.
    QTest::newRow("red king step")
        << "k51 K58" << 1 << QList<int>{5, 1, 5, 2} << true << QList<int>{0, 0, -1, -1};
    QTest::newRow("red king step, anywhere")
        << "k34 K58" << 1 << QList<int>{3, 4, 4, 5} << true << QList<int>{0, 0, -1, -1};
    QTest::newRow("red king step refused")
        << "k51 n52 K58" << 1 << QList<int>{5, 1, 5, 2} << false << all;
    QTest::newRow("blue king step")
        << "K58 k51" << -1 << QList<int>{5, 8, 4, 7} << true << QList<int>{-1, -1, 0, 0};
    // With turn 0 the step is still accepted, but it belongs to neither side, so no right is
    // cleared.
    QTest::newRow("king step with turn 0")
        << "K58 k51" << 0 << QList<int>{5, 8, 4, 7} << true << all;
    // A rook clears one right only, and only from its own side's corner: (1,1) for the first
    // entry, (8,1) for the second, (1,8) and (8,8) for blue's two.
    QTest::newRow("red rook from 1,1")
        << "r11" << 1 << QList<int>{1, 1, 1, 3} << true << QList<int>{0, -1, -1, -1};
    QTest::newRow("red rook from 8,1")
        << "r81" << 1 << QList<int>{8, 1, 8, 4} << true << QList<int>{-1, 0, -1, -1};
    QTest::newRow("blue rook from 1,8")
        << "R18" << -1 << QList<int>{1, 8, 1, 5} << true << QList<int>{-1, -1, 0, -1};
    QTest::newRow("blue rook from 8,8")
        << "R88" << -1 << QList<int>{8, 8, 5, 8} << true << QList<int>{-1, -1, -1, 0};
    QTest::newRow("red rook from 1,2") << "r12" << 1 << QList<int>{1, 2, 1, 4} << true << all;
    QTest::newRow("red rook from 1,1 refused")
        << "r11" << 1 << QList<int>{1, 1, 2, 2} << false << all;
    QTest::newRow("red rook from 1,1 blocked")
        << "r11 p12" << 1 << QList<int>{1, 1, 1, 3} << false << all;
    // The corner is matched with Turn: red leaving (1,8) touches neither its own rights nor
    // blue's.
    QTest::newRow("red rook on blue's corner")
        << "r18" << 1 << QList<int>{1, 8, 1, 5} << true << all;
    QTest::newRow("blue rook on red's corner")
        << "R11" << -1 << QList<int>{1, 1, 1, 5} << true << all;
    QTest::newRow("red rook from 1,1 with turn 0")
        << "r11" << 0 << QList<int>{1, 1, 1, 3} << true << all;
    QTest::newRow("red queen from 1,1") << "q11" << 1 << QList<int>{1, 1, 1, 3} << true << all;
}

void tst_ValidMove::pendingRights() {
    QFETCH(QString, position);
    QFETCH(int, turn);
    QFETCH(QList<int>, move);
    QFETCH(bool, expected);
    QFETCH(QList<int>, pending);
    BoardState state = BoardText::State(position.toStdString(), static_cast<Side>(turn));
    SetRights(state, FlagTrue);
    const BoardState before = state;
    QCOMPARE(Try(state, move[0], move[1], move[2], move[3]), expected);
    QCOMPARE(Pending(state), pending);
    QCOMPARE(Committed(state), Committed(before));
    QVERIFY(state.Board == before.Board);
}

void tst_ValidMove::oddPieceCodes_data() {
    QTest::addColumn<int>("piece");
    for (const int code : {0, 7, -7, 99, -99, 32767, -32768})
        QTest::newRow(qPrintable(QString::number(code))) << code;
}

// A code that is no piece gets the own-piece test only.
void tst_ValidMove::oddPieceCodes() {
    QFETCH(int, piece);
    // The piece code is passed apart from the board, whose square (4,5) stays empty. The move to
    // (1,1) is three columns and four rows, which fits no piece, so an acceptance shows that no
    // geometry was applied.
    const auto verdict = [piece](const char* position) {
        BoardState state = BoardText::State(position, Red);
        SetRights(state, FlagTrue);
        state.SelectedX = 4;
        state.SelectedY = 5;
        const BoardState before = state;
        const bool result = ValidMove(state, static_cast<PieceCode>(piece), 1, 1, {});
        // QVERIFY returns without a value, which a lambda returning bool does not allow, so the
        // failure is raised with qFatal.
        if (state.Board != before.Board || Pending(state) != Pending(before))
            qFatal("a piece that is none changed the state");
        return result;
    };
    QVERIFY(verdict(""));
    // The sign alone decides: a positive code counts as red and is refused on r11, a negative one
    // or 0 is let through. The blue rook below mirrors that.
    QCOMPARE(verdict("r11"), piece <= 0);
    QCOMPARE(verdict("R11"), piece >= 0);
}

// A selection or target beyond the squares (only from damaged input) reads empty squares.
void tst_ValidMove::damagedCoordinates() {
    BoardState state = BoardText::State("q45 K11 p44", Red);
    const std::int16_t far[] = {-32768, -100, -9, 0, 9, 17, 100, 32767};
    for (const std::int16_t a : far)
        for (const std::int16_t b : far) {
            for (const PieceCode piece :
                 {King, Queen, Bishop, Knight, Rook, Pawn, static_cast<PieceCode>(-Pawn)}) {
                // Two trials for each piece: a far column to start from, then a start on (4,5)
                // with both target coordinates far off. The verdicts are ignored; the calls have
                // to return, and the second must leave Board alone.
                BoardState trial = state;
                trial.SelectedX = a;
                trial.SelectedY = 5;
                ValidMove(trial, piece, b, 4, {});
                trial = state;
                trial.SelectedX = 4;
                trial.SelectedY = 5;
                ValidMove(trial, piece, a, b, {});
                QVERIFY(trial.Board == state.Board);
            }
        }
    // A queen from far outside walks over cells that read empty.
    state.SelectedX = 100;
    state.SelectedY = 6;
    // The walk from column 100 to column 1 crosses 98 cells, and on row 6 all of them are empty.
    QVERIFY(ValidMove(state, Queen, 1, 6, {}));
    state.SelectedY = 5;
    QVERIFY(!ValidMove(state, Queen, 1, 5, {})); // the queen on (4,5) stands in the way
    state.SelectedY = 4;
    QVERIFY(!ValidMove(state, Queen, 4, 4, {})); // own piece on the target
}

ORVIK_TEST(tst_ValidMove)
#include "tst_validmove.moc"
