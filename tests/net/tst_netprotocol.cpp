/*
 * Checks the bytes that the message builders produce and what the reading side makes of them, with
 * no socket in between. Expected messages are written out byte for byte, while random boards go
 * from a builder straight into a NetReceiver and must come back equal. The remaining tests read
 * numbers from text fields and apply received boards and loaded games to a BoardState, where the
 * old cells have to end up in PrevBoard.
 */
#include "NetProtocol.h"
#include "NetReceiver.h"
#include "PieceStart.h"
#include "TestRegistry.h"

#include <QTest>

#include <random>

// Lets the optional travel in a QVariant, which the test data columns and QFETCH need.
Q_DECLARE_METATYPE(std::optional<std::int32_t>)

namespace {

// The start position's cells, column by column: rook, pawn, four empty squares, pawn, rook and
// so on, then the empty tray.
const std::string StartCells = "560000-6-5"
                               "460000-6-4"
                               "360000-6-3"
                               "260000-6-2"
                               "160000-6-1"
                               "360000-6-3"
                               "460000-6-4"
                               "560000-6-5" +
                               std::string(32, '0');

// Feeds the bytes to a fresh receiver and returns the first message, or a default one if none is
// complete, so callers check Kind before they use the rest.
NetMessage ReceiveOne(const std::string& bytes) {
    NetReceiverState state;
    // Set by hand so that a board can be fed in without an ident message before it.
    state.PeerVerified = FlagTrue;
    NetReceiver receiver(state);
    receiver.Append(bytes);
    auto message = receiver.Next();
    return message ? *message : NetMessage{};
}

} // namespace

class tst_NetProtocol : public QObject {
    Q_OBJECT
private slots:
    void fixedMessages();
    void startBoardMessage();
    void loadedGameMessage();
    void codesNoPieceHasCannotTravel();
    void boardsTravelWhole();
    void fieldNumbers_data();
    void fieldNumbers();
    void loadedGameApplies();
};

void tst_NetProtocol::fixedMessages() {
    QCOMPARE(IdentMessage(), std::string("\x05VELM3\x06"));
    QCOMPARE(RestartMessage(), std::string("\x03\x04"));
    // The \x01 that also opens a board message passes through chat text unchanged; an empty text
    // still gives a line end.
    QCOMPARE(ChatMessage("hello \x01 there"), std::string("hello \x01 there\r\n"));
    QCOMPARE(ChatMessage(""), std::string("\r\n"));
}

// A first move captures and promotes nothing, so its board's checksum is the start's, 150.
void tst_NetProtocol::startBoardMessage() {
    BoardState state;
    PieceStart(state);
    QCOMPARE(*BoardCells(state.Board), StartCells);
    // The checksum adds the cell values without their signs: 5+4+3+2+1+3+4+5 = 27 for the back row
    // and 8 x 6 = 48 for the pawns, so 75 a side and 150 in all.
    QCOMPARE(*BoardMessage(state.Board), "\x01\x02" + StartCells + "150\r\n");
    state.Board(5, 7) = NoPiece;
    state.Board(5, 5) = -Pawn;
    const std::string moved = *BoardMessage(state.Board);
    // The last five bytes are the three digits and the line end.
    QCOMPARE(moved.substr(moved.size() - 5), std::string("150\r\n"));
    // A capture moves a piece into the tray; the sum counts the tray too.
    state.Board(5, 2) = NoPiece;
    state.Board(11, 1) = Pawn;
    const std::string captured = *BoardMessage(state.Board);
    QCOMPARE(captured.substr(captured.size() - 5), std::string("150\r\n"));
    state.Board(11, 1) = NoPiece;
    const std::string lost = *BoardMessage(state.Board);
    // With the pawn in neither board nor tray, 150 - 6 = 144.
    QCOMPARE(lost.substr(lost.size() - 5), std::string("144\r\n"));
}

void tst_NetProtocol::loadedGameMessage() {
    BoardState state;
    PieceStart(state);
    state.CastleP2KingSide = FlagFalse;
    state.CastleP1KingSide = FlagFalse;
    state.Turn = Red;
    // The rights come in the order P2 queen side, P2 king side, P1 queen side, P1 king side, then
    // Red's seconds, Blue's seconds and the turn. Unlike the board message, this one carries no
    // checksum.
    QCOMPARE(*LoadedGameMessage(state, 61, 0),
             "\x07\x08" + StartCells + "True,False,True,False,61,0,1\r\n");
    state.Turn = Blue;
    QCOMPARE(*LoadedGameMessage(state, -5, 2147483647),
             "\x07\x08" + StartCells + "True,False,True,False,-5,2147483647,-1\r\n");
}

// One digit a cell is all a receiver reads, so a board with another code is not sent at all.
void tst_NetProtocol::codesNoPieceHasCannotTravel() {
    // 7 and -7 lie just outside the piece codes, 12 would need two digits, and the last two are
    // the ends of the 16-bit range.
    for (PieceCode code : {7, -7, 12, -32768, 32767}) {
        BoardState state;
        PieceStart(state);
        // The last cell of the tray, so a check that stopped at the playing board or short of the
        // end would miss it.
        state.Board(12, 8) = code;
        QVERIFY(!BoardCells(state.Board));
        QVERIFY(!BoardMessage(state.Board));
        QVERIFY(!LoadedGameMessage(state, 0, 0));
    }
}

// Any board of piece codes comes out of the receiver as it went in, tray included, and only the
// 96 cells are written.
void tst_NetProtocol::boardsTravelWhole() {
    // The fixed seed repeats the same boards on each run, so a failure can be reproduced.
    std::mt19937 random(6);
    std::uniform_int_distribution<int> code(-Pawn, Pawn);
    for (int i = 0; i < 200; ++i) {
        BoardState state;
        for (int column = 1; column <= 12; ++column)
            for (int row = 1; row <= 8; ++row)
                state.Board(column, row) = static_cast<PieceCode>(code(random));
        // Dividing by 2 here and by 3 below takes turn and castling right through all their
        // combinations every six rounds.
        state.Turn = i % 2 ? Red : Blue;
        state.CastleP1QueenSide = i % 3 ? FlagTrue : FlagFalse;
        const NetMessage board = ReceiveOne(*BoardMessage(state.Board));
        QCOMPARE(int(board.Kind), int(NetKind::BoardMessage));
        QVERIFY(board.Cells == state.Board);
        // The factors 7 and 11 keep the two times apart, so swapped fields would be noticed from
        // the second round on.
        const NetMessage loaded = ReceiveOne(*LoadedGameMessage(state, i * 7, i * 11));
        QCOMPARE(int(loaded.Kind), int(NetKind::LoadedGameMessage));
        QVERIFY(loaded.Cells == state.Board);
        QCOMPARE(loaded.Turn, state.Turn);
        QCOMPARE(*loaded.CastleP1QueenSide, state.CastleP1QueenSide);
        QCOMPARE(loaded.RedSeconds, i * 7);
        QCOMPARE(loaded.BlueSeconds, i * 11);

        BoardState target;
        // Lies outside columns 1 to 12 and rows 1 to 8, so it must survive the call.
        target.Board(0, 0) = King;
        target.Board(3, 3) = Queen;
        // Copied first, because the call overwrites the cells that PrevBoard is compared with.
        const BoardGrid before = target.Board;
        ApplyBoardCells(board.Cells, target);
        QCOMPARE(target.PrevBoard(3, 3), Queen);
        QCOMPARE(target.Board(0, 0), King);
        for (int column = 1; column <= 12; ++column)
            for (int row = 1; row <= 8; ++row) {
                QCOMPARE(target.Board(column, row), state.Board(column, row));
                QCOMPARE(target.PrevBoard(column, row), before(column, row));
            }
    }
}

void tst_NetProtocol::fieldNumbers_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<std::optional<std::int32_t>>("value");
    // The field text is also the row's name, so a failure shows the input.
    const auto row = [](const char* field, std::optional<std::int32_t> value) {
        QTest::newRow(field) << QByteArray(field) << value;
    };
    // Text without a number reads as 0; an empty optional is kept for numbers out of range.
    row("", 0);
    row("abc", 0);
    row("-", 0);
    row("12", 12);
    row(" \t12", 12);
    row("+5", 5);
    row("-1", -1);
    row("12abc", 12);
    // An exponent is not read: the number ends at the letter.
    row("1e3", 1);
    // Exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.51 is past the
    // half and gives 3.
    row("2.5", 2);
    row("3.5", 4);
    row("2.51", 3);
    row("-2.5", -2);
    row("-1.5", -2);
    row(".5", 0);
    row("0.50001", 1);
    row("2147483647", 2147483647);
    // The range is judged after rounding: .4 falls back to the largest value, .5 rounds up to
    // 2147483648 and no longer fits.
    row("2147483647.4", 2147483647);
    row("2147483647.5", std::nullopt);
    row("2147483648", std::nullopt);
    // Written as a subtraction because 2147483648 itself does not fit an int.
    row("-2147483648", -2147483647 - 1);
    row("-2147483649", std::nullopt);
    row("99999999999999999999999999999", std::nullopt);
}

void tst_NetProtocol::fieldNumbers() {
    QFETCH(QByteArray, field);
    QFETCH(std::optional<std::int32_t>, value);
    QCOMPARE(ReadFieldNumber(field.toStdString()), value);
}

// A loaded game sets cells, rights (committed and pending) and Turn; a right that came neither
// "True" nor "False" keeps its value, and its pending right follows it.
void tst_NetProtocol::loadedGameApplies() {
    // "TRUE" is not "True", and the fourth right is empty, so both count as not given.
    const NetMessage loaded = ReadLoadedGame(StartCells + "False,TRUE,True,,30.5,31.5,1.4\r");
    QCOMPARE(int(loaded.Kind), int(NetKind::LoadedGameMessage));
    BoardState state;
    // The two rights that are given start at the opposite value, so a change is visible; the two
    // that are not must stay as set here.
    state.CastleP2QueenSide = FlagTrue;
    state.CastleP2KingSide = FlagTrue;
    state.CastleP1QueenSide = FlagFalse;
    state.CastleP1KingSide = FlagFalse;
    // Set against their committed rights, so they match afterwards only if the call copies them.
    state.PendingCastleP2KingSide = FlagFalse;
    state.PendingCastleP1KingSide = FlagTrue;
    state.Board(1, 1) = -King;
    ApplyLoadedGame(loaded, state);
    QCOMPARE(state.CastleP2QueenSide, FlagFalse);
    QCOMPARE(state.CastleP2KingSide, FlagTrue);
    QCOMPARE(state.CastleP1QueenSide, FlagTrue);
    QCOMPARE(state.CastleP1KingSide, FlagFalse);
    QCOMPARE(state.PendingCastleP2QueenSide, FlagFalse);
    QCOMPARE(state.PendingCastleP2KingSide, FlagTrue);
    QCOMPARE(state.PendingCastleP1QueenSide, FlagTrue);
    QCOMPARE(state.PendingCastleP1KingSide, FlagFalse);
    QCOMPARE(loaded.RedSeconds, 30);
    // 31.5 goes to the even 32, as 30.5 goes to 30 above; the turn's 1.4 becomes 1, which is Red.
    QCOMPARE(loaded.BlueSeconds, 32);
    QCOMPARE(state.Turn, Red);
    QCOMPARE(state.PrevBoard(1, 1), -King);
    QCOMPARE(state.Board(1, 1), Rook);
}

ORVIK_TEST(tst_NetProtocol)
#include "tst_netprotocol.moc"
