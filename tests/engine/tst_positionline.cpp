/*
 * Checks both directions of the position text: EncodeCompBoard writes a whole BoardState as a
 * line, and DecodeCompMove writes a placement into an existing board, moving captured pieces to
 * the tray and reporting bad characters through a callback. BoardFromRows and RowsOf build and
 * read the boards, so a fault shared by encoder and decoder cannot hide. Only the squares travel
 * in the placement; the tray follows from what the board held before decoding.
 */
#include "BoardText.h"
#include "DecodeCompMove.h"
#include "EncodeCompBoard.h"
#include "PieceStart.h"
#include "TestRegistry.h"

#include <QRandomGenerator>
#include <QTest>

// The position line between the game and the engine starter: writing it from the board and
// reading the engine's placement field back, captures into the tray included.
class tst_PositionLine : public QObject {
    Q_OBJECT
private slots:
    void encode_data();
    void encode();
    void encodeReadsNoTray();
    void decode_data();
    void decode();
    void roundTrip();
};

// Lower case letters are Red and capitals are Blue, with row 1 written first. Turn is 1 for Red,
// written "b", and -1 for Blue, written "w".
void tst_PositionLine::encode_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("turn");
    QTest::addColumn<QString>("rights"); // P2QueenSide, P2KingSide, P1QueenSide, P1KingSide
    QTest::addColumn<QString>("expected");
    QTest::newRow("start, Blue to move") << StartRows << -1 << "1111"
                                         << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w kqKQ";
    QTest::newRow("after Blue's e-pawn, Red to move")
        << QStringList{"rnbqkbnr", "pppppppp", "........", "........",
                       "....P...", "........", "PPPP.PPP", "RNBQKBNR"}
        << 1 << "1111"
        << "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/ b kqKQ";
    // With no rights there is no "-" in their place; the line simply stops after the blank.
    QTest::newRow("no rights: ends with the side and its blank")
        << StartRows << -1 << "0000"
        << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w ";
    // "1001" sets P2QueenSide and P1KingSide. The flags here run queen side first, but the line
    // puts king side first, so the result is "qK".
    QTest::newRow("rights in the order k q K Q")
        << StartRows << 1 << "1001"
        << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ b qK";
    QTest::newRow("only Blue's queen side") << StartRows << -1 << "0010"
                                            << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w Q";
    // A Turn of 0 is written as "w", so only Red gives "b". The empty list leaves each square
    // empty.
    QTest::newRow("empty board, Turn not yet set") << QStringList{} << 0 << "0000"
                                                   << "8/8/8/8/8/8/8/8/ w ";
    // Each run of empty squares becomes one digit, also at the ends of a row: ".p....P." gives 1,
    // p, 4, P, 1.
    QTest::newRow("runs around pieces")
        << QStringList{"k......r", ".p....P.", "...Q....", "........",
                       "........", "........", "........", "K......."}
        << -1 << "0000"
        << "k6r/1p4P1/3Q4/8/8/8/8/K7/ w ";
}

void tst_PositionLine::encode() {
    QFETCH(QStringList, rows);
    QFETCH(int, turn);
    QFETCH(QString, rights);
    QFETCH(QString, expected);
    BoardState state;
    state.Board = BoardFromRows(rows);
    state.Turn = static_cast<Side>(turn);
    // The pointers must stay in the order of the characters in "rights", since the loop pairs them
    // by position.
    Flag* flags[] = {&state.CastleP2QueenSide, &state.CastleP2KingSide, &state.CastleP1QueenSide,
                     &state.CastleP1KingSide};
    for (int i = 0; i < 4; ++i)
        *flags[i] = rights[i] == '1' ? FlagTrue : FlagFalse;
    const BoardState before = state;
    QCOMPARE(QString::fromStdString(EncodeCompBoard(state)), expected);
    QVERIFY(state.Board == before.Board);
}

void tst_PositionLine::encodeReadsNoTray() {
    BoardState state;
    PieceStart(state);
    state.Turn = Blue;
    state.Board(9, 1) = Queen;
    state.Board(12, 8) = -Pawn;
    // A code that names no piece ends the run of empty squares and adds nothing.
    state.Board(3, 4) = 7;
    // Row 4 has two empty squares, the unknown code and five more, which gives "25" and not "8" or
    // "7". In row 5 the unknown code comes last, so the row ends at "7".
    state.Board(8, 5) = -9;
    QCOMPARE(QString::fromStdString(EncodeCompBoard(state)),
             QString("rnbqkbnr/pppppppp/8/25/7/8/PPPPPPPP/RNBQKBNR/ w kqKQ"));
}

// Each row: the board before, the text decoded, the squares after, the tray cells that must
// hold a piece afterwards (triples column, row, code; every other tray cell stays empty), and
// how many bad characters are reported.
void tst_PositionLine::decode_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QList<int>>("tray");
    QTest::addColumn<int>("badCount");
    const QStringList empty(8, "........");
    const QString start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/";

    QTest::newRow("start into an empty board") << empty << start << StartRows << QList<int>{} << 0;
    // Shows the tray's layout. Red pieces go to column 9 and blue ones to column 11, with the
    // queen in row 1, bishops from row 2, knights from 4 and rooks from 6. The blue rook taken on
    // (1, 1) therefore lands in (11, 6) as -5.
    QTest::newRow("start over pieces of the other side")
        << QStringList{"R.......", "........", "........", "........",
                       "........", "........", "......n.", ".......q"}
        << start << StartRows << QList<int>{11, 6, -5, 9, 4, 4, 9, 1, 2} << 0;
    QTest::newRow("red letter takes a blue piece")
        << QStringList{"....k...", "........", "........", "...N....",
                       "........", "........", "........", "....K..."}
        << "4k3/8/8/3q4/8/8/8/4K3/" << QStringList{"....k...", "........", "........", "...q....",
                                                   "........", "........", "........", "....K..."}
        << QList<int>{11, 4, -4} << 0;
    // A capture needs opposite colours: the red queen replaces a red bishop, and nothing reaches
    // the tray.
    QTest::newRow("same letter on a red piece or an empty square")
        << QStringList{"....k...", "........", "........", "...b....",
                       "........", "........", "........", "....K..."}
        << "4k3/8/8/3q4/8/5q2/8/4K3/" << QStringList{"....k...", "........", "........", "...q....",
                                                     "........", ".....q..", "........", "....K..."}
        << QList<int>{} << 0;
    QTest::newRow("a king taken goes nowhere")
        << QStringList{"k.......", "........", "........", "........",
                       "........", "........", "........", "K......."}
        << "Q7/8/8/8/8/8/8/K7/" << QStringList{"Q.......", "........", "........", "........",
                                               "........", "........", "........", "K......."}
        << QList<int>{} << 0;
    // The first bishop taken goes to row 2, and the second finds it occupied and goes to row 3.
    QTest::newRow("two red bishops fill both slots")
        << QStringList{"b.b.....", "........", "........", "........",
                       "........", "........", "........", "........"}
        << "B1B5/" << QStringList{"B.B.....", "........", "........", "........",
                                  "........", "........", "........", "........"}
        << QList<int>{9, 2, 3, 9, 3, 3} << 0;
    QTest::newRow("captured pawns fill the pawn column")
        << QStringList{"pp......", "........", "........", "........",
                       "........", "........", "........", "........"}
        << "PP6/" << QStringList{"PP......", "........", "........", "........",
                                 "........", "........", "........", "........"}
        << QList<int>{10, 1, 6, 10, 2, 6} << 0;
    // Only a letter can capture. The 3 wipes three red pieces, and the slash wipes the three after
    // "qk", all without a tray entry.
    QTest::newRow("emptied by a digit or the rest of a row: no tray")
        << QStringList{"rnbqkbnr", "pppppppp", "........", "........",
                       "........", "........", "........", "........"}
        << "3qk/1p/" << QStringList{"...qk...", ".p......", "........", "........",
                                    "........", "........", "........", "........"}
        << QList<int>{} << 0;
    QTest::newRow("empty text changes nothing")
        << StartRows << "" << StartRows << QList<int>{} << 0;
    // Without a slash the rest of the row is not wiped, so "qkbnr" stays; compare the short row
    // further down, where the slash empties six squares.
    QTest::newRow("text ending early keeps the rest")
        << StartRows << "RNB" << QStringList{"RNBqkbnr", "pppppppp", "........", "........",
                                             "........", "........", "PPPPPPPP", "RNBQKBNR"}
        << QList<int>{9, 6, 5, 9, 4, 4, 9, 2, 3} << 0;
    QTest::newRow("slashes only between rows write all squares")
        << empty << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR" << StartRows << QList<int>{} << 0;
    QTest::newRow("what follows the eighth slash is not read")
        << empty << start + " w kqKQ !?" << StartRows << QList<int>{} << 0;
    QTest::newRow("letters and runs past column 8 are ignored")
        << empty << "rnbqkbnrrr/pppppppp9/8/8/8/44/PPPPPPPP/RNBQKBNR/" << StartRows << QList<int>{}
        << 0;
    QTest::newRow("a short row is filled with empty squares")
        << StartRows << "rn/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/"
        << QStringList{"rn......", "pppppppp", "........", "........",
                       "........", "........", "PPPPPPPP", "RNBQKBNR"}
        << QList<int>{} << 0;
    // Each bad character steps over one square, so "0x-" passes columns 1 to 3 and the rook on
    // column 1 survives. The 7 then has only five squares left to empty.
    QTest::newRow("bad characters keep their squares and are reported each")
        << QStringList{"r.......", "........", "........", "........",
                       "........", "........", "........", "........"}
        << "0x-7/" << QStringList{"r.......", "........", "........", "........",
                                  "........", "........", "........", "........"}
        << QList<int>{} << 3;
    // The 0 spares the first rook and moves on, so Q takes the second one, which goes to (9, 6).
    QTest::newRow("bad character over a red piece sends nothing to the tray")
        << QStringList{"rr......", "........", "........", "........",
                       "........", "........", "........", "........"}
        << "0Q6/" << QStringList{"rQ......", "........", "........", "........",
                                 "........", "........", "........", "........"}
        << QList<int>{9, 6, 5} << 1;
    // The 8 has already filled the row, so "?" has no square to skip but still counts.
    QTest::newRow("bad character past column 8 is still reported")
        << empty << "8?/" << empty << QList<int>{} << 1;
    // Where char is signed these bytes are negative, so the decoder must not use them unchecked as
    // an index or range.
    QTest::newRow("bytes above 127 are bad characters")
        << empty << QString::fromLatin1("\xe9\xff") << empty << QList<int>{} << 2;
}

void tst_PositionLine::decode() {
    QFETCH(QStringList, before);
    QFETCH(QString, text);
    QFETCH(QStringList, after);
    QFETCH(QList<int>, tray);
    QFETCH(int, badCount);

    BoardGrid board = BoardFromRows(before);
    int reported = 0;
    // The view passed to the decoder does not own its bytes, so they need a named variable.
    // Latin-1 keeps one byte per character, which makes the count of bad characters exact.
    const QByteArray bytes = text.toLatin1();
    DecodeCompMove(board, std::string_view(bytes.constData(), bytes.size()),
                   [&](char) { ++reported; });
    QCOMPARE(RowsOf(board), after);
    QCOMPARE(reported, badCount);

    BoardGrid expectedTray;
    // Reads the list in triples: 11, 4, -4 puts a blue knight in column 11, row 4. An empty list
    // skips the loop and demands an empty tray.
    for (int i = 0; i + 2 < tray.size(); i += 3)
        expectedTray(tray[i], tray[i + 1]) = static_cast<PieceCode>(tray[i + 2]);
    for (int column = 9; column <= 12; ++column)
        for (int row = 1; row <= 8; ++row)
            QVERIFY2(board(column, row) == expectedTray(column, row),
                     qPrintable(QString("tray (%1, %2) holds %3")
                                    .arg(column)
                                    .arg(row)
                                    .arg(board(column, row))));
    // Row 0 and column 0 are never written.
    for (int column = 0; column < BoardGrid::Columns; ++column)
        QCOMPARE(board(column, 0), NoPiece);
    for (int row = 0; row < BoardGrid::Rows; ++row)
        QCOMPARE(board(0, row), NoPiece);
}

// Whatever the board, decoding its encoded placement into an empty board gives its squares back.
void tst_PositionLine::roundTrip() {
    // The fixed seed gives the same 200 boards on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int round = 0; round < 200; ++round) {
        BoardState state;
        // About one square in three gets a code. The upper bound 7 is exclusive, so codes run from
        // -6 to 6, and a 0 just leaves the square empty.
        for (int column = 1; column <= 8; ++column)
            for (int row = 1; row <= 8; ++row)
                if (random.bounded(3) == 0)
                    state.Board(column, row) = static_cast<PieceCode>(random.bounded(-6, 7));
        state.Turn = random.bounded(2) ? Red : Blue;
        const std::string line = EncodeCompBoard(state);
        BoardGrid decoded;
        int reported = 0;
        // The whole line goes in, side and rights included. Reading stops after the eighth slash,
        // so none of that tail may be reported as bad.
        DecodeCompMove(decoded, line, [&](char) { ++reported; });
        QCOMPARE(reported, 0);
        QCOMPARE(RowsOf(decoded), RowsOf(state.Board));
    }
}

ORVIK_TEST(tst_PositionLine)
#include "tst_positionline.moc"
