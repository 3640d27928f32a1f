/*
 * Feeds hand-made byte streams to the receiving end of the game's network protocol and checks what
 * it hands out and what it leaves in the buffer. A NetReceiverState keeps the buffer, the marker
 * states and the verified flag between Receive events, while a short-lived NetReceiver works on it
 * for one event: Append adds the bytes, then Next is called until it gives nothing. Render turns
 * the messages into text, so one string comparison covers a whole stream. Two table-driven tests
 * feed streams whole or in pieces; the others look at the state between calls, nested receives,
 * size limits and resets.
 */
#include "NetProtocol.h"
#include "NetReceiver.h"
#include "PieceStart.h"
#include "TestRegistry.h"

#include <QTest>

#include <functional>
#include <random>

namespace {

std::string Bytes(const QByteArray& bytes) {
    return bytes.toStdString();
}

// The bare cell text, without markers or line end. It serves both to build streams and to build
// expected results, because Render writes a received board through the same BoardCells.
std::string StartCells() {
    BoardState state;
    PieceStart(state);
    return *BoardCells(state.Board);
}

std::string StartBoardMessage() {
    BoardState state;
    PieceStart(state);
    return *BoardMessage(state.Board);
}

// The start position after 1. e4 (Blue's pawn from (5,7) to (5,5)).
BoardGrid AfterFirstMove() {
    // Board takes the column first, then the row, and Blue's pieces carry negative codes, hence
    // -Pawn on the target square.
    BoardState state;
    PieceStart(state);
    state.Board(5, 7) = NoPiece;
    state.Board(5, 5) = -Pawn;
    return state.Board;
}

// One handed-out message as text: chat as it came, everything else in braces, so that chat
// split differently over several messages renders the same.
std::string Render(const NetMessage& message) {
    // A castling right has three outcomes: the message can leave it unset, which shows as "?" and
    // so differs from a right that was sent as False.
    const auto right = [](const std::optional<Flag>& flag) {
        return !flag ? "?" : *flag == FlagTrue ? "T" : "F";
    };
    switch (message.Kind) {
    case NetKind::ChatMessage:
        return message.Text;
    case NetKind::RestartMessage:
        return "{R}";
    case NetKind::BoardMessage:
        return "{B:" + *BoardCells(message.Cells) + "}";
    case NetKind::LoadedGameMessage:
        // The rights come in the order P2 queen side, P2 king side, P1 queen side, P1 king side,
        // then Red's clock, Blue's clock and the side to move. Expected strings in the tables must
        // keep this order.
        return "{L:" + *BoardCells(message.Cells) + "|" + right(message.CastleP2QueenSide) +
               right(message.CastleP2KingSide) + right(message.CastleP1QueenSide) +
               right(message.CastleP1KingSide) + "|" + std::to_string(message.RedSeconds) + "|" +
               std::to_string(message.BlueSeconds) + "|" + std::to_string(message.Turn) + "}";
    case NetKind::RefusedMessage:
        return "{X:" + message.Text + "}";
    // Just the length is shown, since dropped text is longer than the receive limit and would
    // swamp a failure message.
    case NetKind::DroppedText:
        return "{D:" + std::to_string(message.Text.size()) + "}";
    case NetKind::WrongIdentification:
        return "{W:" + message.Text + "}";
    }
    return "{?}";
}

// One Receive event: append, then carry out everything handed out.
std::string Receive(NetReceiverState& state, std::string_view chunk) {
    // The receiver lives for one event, so whatever must survive until the next chunk has to sit
    // in the state. Calling this with an empty chunk still scans what the buffer already holds.
    NetReceiver receiver(state);
    receiver.Append(chunk);
    std::string rendered;
    // Looping until Next gives nothing matters: one chunk can complete several messages, and a
    // received restart counts as being carried out until the next call or the receiver's end.
    while (auto message = receiver.Next())
        rendered += Render(*message);
    return rendered;
}

std::string ReceiveAll(NetReceiverState& state, const std::vector<std::string>& chunks) {
    std::string rendered;
    for (const auto& chunk : chunks)
        rendered += Receive(state, chunk);
    return rendered;
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first to fill the table
// for its namesake. Each test makes its own NetReceiverState, so their order does not matter.
class tst_NetReceiver : public QObject {
    Q_OBJECT
private slots:
    void anySplit_data();
    void anySplit();
    void identification_data();
    void identification();
    void wrongIdentificationEndsTheScan();
    void markersNearPosition99();
    void nestedReceiveSeesTheLiveBuffer();
    void restartStateDuringCarryingOut();
    void boardStateWhileWaitingForLineEnd();
    void floodWithoutLineFeed();
    void tricklingFloodStaysBounded();
    void emptiedBufferIsRescanned();
};

// Each row: a byte stream from a verified peer, what it must hand out and what must stay in the
// buffer, however the stream is cut into Receive events.
void tst_NetReceiver::anySplit_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QByteArray>("rest");

    const std::string cells = StartCells();
    const std::string board = StartBoardMessage();
    const std::string startB = "{B:" + cells + "}";
    const std::string moved = *BoardMessage(AfterFirstMove());
    const std::string movedB = "{B:" + *BoardCells(AfterFirstMove()) + "}";
    BoardState loadedState;
    PieceStart(loadedState);
    loadedState.CastleP2KingSide = FlagFalse;
    loadedState.Turn = Red;
    const std::string loaded = *LoadedGameMessage(loadedState, 12, 3456);
    // Clearing P2's king side right gives the F in second place, and Red as the side to move is
    // sent as 1.
    const std::string loadedL = "{L:" + cells + "|TFTT|12|3456|1}";
    // An omitted rest means that the stream must be used up completely.
    const auto row = [](const char* name, const std::string& stream, const std::string& expected,
                        const std::string& rest = "") {
        QTest::newRow(name) << QByteArray::fromStdString(stream)
                            << QByteArray::fromStdString(expected)
                            << QByteArray::fromStdString(rest);
    };

    row("board", board, startB);
    row("restart", "\x03\x04", "{R}");
    row("loaded game", loaded, loadedL);
    row("chat", "hello there\r\n", "hello there\r\n");
    row("several chat lines", "one\r\ntwo\r\nthree\r\n", "one\r\ntwo\r\nthree\r\n");
    // The e is written as \x65 because a hex escape takes in every hex digit after it: \x9fe would
    // be read as one escape. Other literals here are split in two for the same reason.
    row("chat in UTF-8", "Gr\xc3\xbc\xc3\x9f\x65 \xe2\x99\x94\r\n",
        "Gr\xc3\xbc\xc3\x9f\x65 \xe2\x99\x94\r\n");
    row("chat ended by a bare line feed", "abc\n", "abc\n");
    row("chat before a board", "hi\r\n" + board, "hi\r\n" + startB);
    row("chat after a board", board + "hi\r\n", startB + "hi\r\n");
    row("several messages", board + "\x03\x04" + "a\r\nb\r\n" + loaded + moved,
        startB + "{R}a\r\nb\r\n" + loadedL + movedB);
    row("unfinished message stays", board + "\x01\x02" + cells.substr(0, 40), startB,
        "\x01\x02" + cells.substr(0, 40));
    row("unfinished chat stays", board + "typing", startB, "typing");
    // The digits behind the cells are not compared with anything: 999 here gives the same board as
    // the 150 used in other rows.
    row("a wrong checksum is not read", "\x01\x02" + cells + "999\r\n", startB);
    // A message takes the unfinished line before it out of the buffer. A completed line has
    // already become chat by then, as the next row shows.
    row("unfinished text in front of a message goes with it", "junk\x03\x04", "{R}");
    row("whole lines in front of a message stay chat", "line\r\njunk\x03\x04", "line\r\n{R}");
    row("second marker alone is no board", "\x02" + cells + "150\r\n", "\x02" + cells + "150\r\n");
    row("second marker alone is no restart", "\x04\r\n", "\x04\r\n");
    row("second marker alone is no loaded game", "\x08x\r\n", "\x08x\r\n");
    row("markers apart are no board", "\x01x\x02" + cells + "\r\n", "\x01x\x02" + cells + "\r\n");
    // A new code 1 undoes the pair found before it. No code 2 follows directly, so the whole line
    // comes out as chat, markers included.
    row("a first marker inside the cells ends the board",
        "\x01\x02" + cells.substr(0, 10) + "\x01" + cells.substr(10) + "\r\n",
        "\x01\x02" + cells.substr(0, 10) + "\x01" + cells.substr(10) + "\r\n");
    // The 999 after the first pair is discarded and the cells are read from behind the second
    // pair. Reading from the first would refuse the board.
    row("the last pair before the line end counts",
        "\x01\x02"
        "999\x01\x02" +
            cells + "150\r\n",
        startB);
    // A restart needs no line end, so it is complete at its code 4, before the board is. It takes
    // the first 20 characters with it, and the remaining cells are then an ordinary chat line.
    row("a restart inside a board wins",
        "\x01\x02" + cells.substr(0, 20) + "\x03\x04" + cells.substr(20) + "150\r\n",
        "{R}" + cells.substr(20) + "150\r\n");
    row("a board inside a loaded game wins", "\x07\x08\x01\x02" + cells + "150\r\n", startB);
    row("board with too few cells", "\x01\x02" + cells.substr(0, 50) + "\r\n",
        "{X:Board from PLAYER refused: it ends before its 96th cell.}");
    row("board without its carriage return", "\x01\x02" + cells.substr(0, 90) + "\n",
        "{X:Board from PLAYER refused: it ends before its 96th cell.}");
    row("board with a digit no piece has",
        "\x01\x02"
        "7" +
            cells.substr(1) + "\r\n",
        "{X:Board from PLAYER refused: cell 1 holds a code that no piece has.}");
    row("board with a letter for a cell",
        "\x01\x02"
        "5a" +
            cells.substr(2) + "\r\n",
        "{X:Board from PLAYER refused: cell 2 is not a piece code.}");
    // The refusal names cell 9 although ten characters stand before "True", so a cell number in
    // these texts is not a character offset.
    row("loaded game with too few cells", "\x07\x08" + cells.substr(0, 10) + "True\r\n",
        "{X:Loaded game from PLAYER refused: cell 9 is not a piece code.}");
    row("loaded game whose side to move is 0", "\x07\x08" + cells + "True,True,True,True,0,0,0\r\n",
        "{X:Loaded game from PLAYER refused: its side to move is neither -1 nor 1.}");
    row("loaded game without its fields", "\x07\x08" + cells + "True,True\r\n",
        "{X:Loaded game from PLAYER refused: its side to move is neither -1 nor 1.}");
    // The value 99999999999 exceeds 2147483647, the largest signed 32-bit number. The whole
    // message is refused rather than the clock being cut down.
    row("loaded game with a clock beyond 32 bits",
        "\x07\x08" + cells + "True,True,True,True,99999999999,0,-1\r\n",
        "{X:Loaded game from PLAYER refused: its clock for Red is out of range.}");
    // Rights must match "True" or "False" exactly: lower case, a trailing space or other text
    // leaves them unset without refusing the game. Clocks are rounded with halves going to the
    // even number, so 1.5 and 2.5 both become 2.
    row("loaded game rights neither True nor False",
        "\x07\x08" + cells + "true,False,True ,xyz,1.5,2.5,-1\r\n",
        "{L:" + cells + "|?F??|2|2|-1}");
    // A refusal removes no more than its own line, so the chat and the good board behind it still
    // arrive.
    row("refused board, then chat and a good board",
        "\x01\x02"
        "9\r\nchat\r\n" +
            board,
        "{X:Board from PLAYER refused: cell 1 holds a code "
        "that no piece has.}chat\r\n" +
            startB);
}

void tst_NetReceiver::anySplit() {
    QFETCH(QByteArray, stream);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, rest);
    const std::string bytes = Bytes(stream);

    const auto check = [&](const std::vector<std::string>& chunks, const char* how) {
        // A fresh state for each way of cutting, with the peer already verified; otherwise the
        // markers would count as plain chat.
        NetReceiverState state;
        state.PeerVerified = FlagTrue;
        const std::string rendered = ReceiveAll(state, chunks);
        if (rendered != Bytes(expected) || state.RecvBuffer != Bytes(rest))
            QFAIL(qPrintable(QStringLiteral("%1: got \"%2\", left \"%3\"")
                                 .arg(how, QString::fromStdString(rendered).toHtmlEscaped(),
                                      QString::fromStdString(state.RecvBuffer))));
        // Once the loop in Receive has run out, no restart may still be marked as being carried
        // out.
        QVERIFY(state.RestartMsgState != NetReceiverState::MsgPaired);
    };

    check({bytes}, "one chunk");
    // Tries each cut that leaves two non-empty parts. For the two-byte restart that is one cut,
    // between code 3 and code 4, so the first marker has to be remembered across events.
    for (std::size_t cut = 1; cut < bytes.size(); ++cut)
        check({bytes.substr(0, cut), bytes.substr(cut)},
              qPrintable(QStringLiteral("cut at %1").arg(cut)));
    std::vector<std::string> single;
    for (char c : bytes)
        single.emplace_back(1, c);
    check(single, "byte by byte");
}

// Each row: chunks from a peer that has not identified itself yet.
void tst_NetReceiver::identification_data() {
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("verified");

    const QByteArray ident = QByteArray::fromStdString(IdentMessage());
    const QByteArray board = QByteArray::fromStdString(StartBoardMessage());
    const QByteArray startB = "{B:" + QByteArray::fromStdString(StartCells()) + "}";

    QTest::newRow("identification then board")
        << QList<QByteArray>{ident + board} << startB << true;
    QTest::newRow("identification in pieces")
        << QList<QByteArray>{"\x05VE", "LM", "3\x06", board} << startB << true;
    // The five characters after code 5 are compared; what follows them up to code 6 is ignored.
    QTest::newRow("characters between the five and code 6 do not matter")
        << QList<QByteArray>{"\x05VELM3 and more\x06" + board} << startB << true;
    // Measured from the first code 5 the text would be "xx", a code 5 and "VE", which is wrong;
    // measured from the last it is "VELM3".
    QTest::newRow("the last code 5 counts")
        << QList<QByteArray>{"\x05xx\x05VELM3\x06" + board} << startB << true;
    QTest::newRow("text before identification is chat")
        << QList<QByteArray>{"hello\r\n", ident + board} << "hello\r\n" + startB << true;
    QTest::newRow("markers before identification are only chat")
        << QList<QByteArray>{"\x03\x04\r\n"} << QByteArray("\x03\x04\r\n") << false;
    // Until the peer is verified a complete board message stays text and changes nothing in the
    // game.
    QTest::newRow("board before identification is only chat")
        << QList<QByteArray>{board} << board << false;
    QTest::newRow("code 6 without code 5 does nothing")
        << QList<QByteArray>{"abc\x06\r\n"} << QByteArray("abc\x06\r\n") << false;
    // Code 6 must come after code 5. Here it stands at position 2 and code 5 at position 3, so the
    // text simply waits for more.
    QTest::newRow("a code 6 in front of the code 5 never counts")
        << QList<QByteArray>{"x\x06\x05VEL", "Mz"} << QByteArray() << false;
    QTest::newRow("wrong identification")
        << QList<QByteArray>{"\x05VELM4\x06" + board} << QByteArray("{W:VELM4}") << false;
    QTest::newRow("identification in other letter case")
        << QList<QByteArray>{"\x05velm3\x06"} << QByteArray("{W:velm3}") << false;
    // Three characters are left after code 5, and the code 6 itself is one of them, which is why
    // it shows up in the reported text.
    QTest::newRow("identification too short")
        << QList<QByteArray>{"\x05VE\x06"} << QByteArray("{W:VE\x06}") << false;
    // The line feed hands out the first line as chat, code 5 included, so the later code 6 has
    // nothing to pair with.
    QTest::newRow("code 5 logged away with its line is forgotten")
        << QList<QByteArray>{"\x05\r\n", "VELM3\x06\r\n"} << QByteArray("\x05\r\nVELM3\x06\r\n")
        << false;
}

void tst_NetReceiver::identification() {
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QByteArray, expected);
    QFETCH(bool, verified);
    // The same whether a scan goes on from where the last one stopped or starts afresh.
    for (bool rescan : {false, true}) {
        NetReceiverState state;
        std::string rendered;
        for (const QByteArray& chunk : chunks) {
            // Forgets the scan position before each chunk, so text left from earlier chunks is
            // gone through again and must give the same result.
            if (rescan)
                state.RescanFromStart();
            rendered += Receive(state, Bytes(chunk));
        }
        QCOMPARE(QByteArray::fromStdString(rendered), expected);
        QCOMPARE(state.PeerVerified, verified ? FlagTrue : FlagFalse);
    }
}

void tst_NetReceiver::wrongIdentificationEndsTheScan() {
    NetReceiverState state;
    const std::string stream = "\x05VELM4\x06"
                               "chat\r\n";
    NetReceiver receiver(state);
    receiver.Append(stream);
    auto message = receiver.Next();
    QVERIFY(message);
    QCOMPARE(int(message->Kind), int(NetKind::WrongIdentification));
    // The chat line behind the wrong identification must not be handed out, although it is
    // complete.
    QVERIFY(!receiver.Next());
    // Nothing was taken out: the caller decides what becomes of the buffer.
    QCOMPARE(state.RecvBuffer, stream);
    // Positions count from 1, which leaves 0 to mean that no code 5 has been seen.
    QCOMPARE(state.IdentStart, 1);
    // A later Receive (the close failed) meets the same identification again.
    QCOMPARE(Receive(state, ""), std::string("{W:VELM4}"));
    state.ResetReceiver(FlagFalse);
    QCOMPARE(Receive(state, IdentMessage() + "hi\r\n"), std::string("hi\r\n"));
    QCOMPARE(state.PeerVerified, FlagTrue);
}

// A marker's position must never be taken for the paired state, whatever the position.
void tst_NetReceiver::markersNearPosition99() {
    // The marker stands one place after the filler, so 98 puts it at position 99, the value that
    // means paired. The large values lie around 65536, where a 16-bit position would wrap.
    for (std::size_t before : {96, 97, 98, 99, 100, 65534, 65535, 65536}) {
        NetReceiverState state;
        state.PeerVerified = FlagTrue;
        const std::string filler(before, 'a');
        const std::string lone = filler +
                                 "\x03"
                                 "b" +
                                 "\x01"
                                 "c" +
                                 StartCells() + "\r\n";
        // Neither code 3 nor code 1 is followed by its partner, so the whole line is chat even
        // though it contains a full set of cells.
        QCOMPARE(Receive(state, lone), lone);
        const std::string real = filler + "\x03\x04";
        QCOMPARE(Receive(state, real), std::string("{R}"));
        QCOMPARE(Receive(state, filler + StartBoardMessage()), "{B:" + StartCells() + "}");
    }
}

// A message is taken out before it is carried out; a Receive nested inside the carrying out
// scans the live buffer, and the outer scan goes on with whatever that left.
void tst_NetReceiver::nestedReceiveSeesTheLiveBuffer() {
    const std::string board = StartBoardMessage();
    const std::string moved = *BoardMessage(AfterFirstMove());
    NetReceiverState state;
    state.PeerVerified = FlagTrue;
    std::vector<std::string> log;
    // Both depths make their own NetReceiver on the same state, as happens when a Receive event
    // comes in while an earlier one is still busy.
    std::function<void(std::string_view, int)> receive = [&](std::string_view chunk, int depth) {
        NetReceiver receiver(state);
        receiver.Append(chunk);
        while (auto message = receiver.Next()) {
            // The depth and three characters are enough to tell the messages apart: "0{B:" is a
            // board handed out by the outer scan, "1{R}" a restart handed out by the nested one.
            log.push_back(std::to_string(depth) + Render(*message).substr(0, 3));
            QVERIFY(state.RecvBuffer.find(board) == std::string::npos);
            // A modal notice is up while the first board is carried out: more arrives.
            if (depth == 0 && log.size() == 1)
                receive("chat\r\n" + moved.substr(0, 30), 1);
        }
    };
    // The nested Receive finds the restart that stood behind the board; the outer scan does not
    // see it again. The chat line waits in front of the unfinished board until it ends.
    receive(board + "\x03\x04", 0);
    QCOMPARE(state.RecvBuffer, "chat\r\n" + moved.substr(0, 30));
    receive(moved.substr(30), 0);
    const std::vector<std::string> expected = {"0{B:", "1{R}", "0cha", "0{B:"};
    QCOMPARE(log.size(), expected.size());
    for (std::size_t i = 0; i < log.size(); ++i)
        QCOMPARE(log[i], expected[i]);
    QVERIFY(state.RecvBuffer.empty());
}

// While a received restart is carried out RestartMsgState reads 99, also through a Receive
// nested inside it (the redraw yields), so that the restart is never sent back.
void tst_NetReceiver::restartStateDuringCarryingOut() {
    NetReceiverState state;
    state.PeerVerified = FlagTrue;
    std::vector<std::int64_t> seen;
    {
        NetReceiver outer(state);
        outer.Append("\x03\x04"
                     "after\r\n");
        auto message = outer.Next();
        QVERIFY(message && message->Kind == NetKind::RestartMessage);
        seen.push_back(state.RestartMsgState);
        // The nested receiver runs its loop to the end and is destroyed, yet the state stays 99:
        // ending the carrying out is up to the receiver that handed out the restart.
        QCOMPARE(Receive(state, "nested\r\n"), std::string("after\r\nnested\r\n"));
        seen.push_back(state.RestartMsgState);
        // This call finds nothing more, but it tells the receiver that the restart has been dealt
        // with and sets the state back to 0.
        QVERIFY(!outer.Next());
        seen.push_back(state.RestartMsgState);
    }
    QCOMPARE(seen, (std::vector<std::int64_t>{99, 99, 0}));

    // Leaving the loop early ends the carrying out too.
    {
        NetReceiver outer(state);
        outer.Append("\x03\x04");
        // Next is not called again here, so the reset has to come from the receiver's destructor
        // at the closing brace.
        QVERIFY(outer.Next());
        QCOMPARE(state.RestartMsgState, 99);
    }
    QCOMPARE(state.RestartMsgState, 0);
}

void tst_NetReceiver::boardStateWhileWaitingForLineEnd() {
    NetReceiverState state;
    state.PeerVerified = FlagTrue;
    const std::string board = StartBoardMessage();
    QCOMPARE(Receive(state, board.substr(0, 50)), std::string());
    QCOMPARE(state.BoardMsgState, NetReceiverState::MsgPaired);
    QCOMPARE(Receive(state, "\x07"), std::string());
    // A first marker waiting for its partner is kept as its negated position: 50 characters came
    // before, so code 7 is at 51. The sign keeps it apart from the paired value 99.
    QCOMPARE(state.LoadMsgState, -51);
    QCOMPARE(Receive(state, "x"), std::string());
    // The x is not the partner code 8, so the loaded game is given up, while the board paired
    // earlier stays open.
    QCOMPARE(state.LoadMsgState, 0);
    QCOMPARE(state.BoardMsgState, NetReceiverState::MsgPaired);
}

void tst_NetReceiver::floodWithoutLineFeed() {
    const std::size_t limit = NetReceiver::RecvLimit;
    for (Flag verified : {FlagTrue, FlagFalse}) {
        NetReceiverState state;
        state.PeerVerified = verified;
        // One character over the limit with no line feed is the smallest amount that gets dropped.
        const std::string flood(limit + 1, 'x');
        QCOMPARE(Receive(state, flood), "{D:" + std::to_string(limit + 1) + "}");
        QVERIFY(state.RecvBuffer.empty());
        QCOMPARE(state.IdentStart, 0);

        // Whole lines in front of the flood are still chat; the flood alone is dropped.
        QCOMPARE(Receive(state, "line\r\n" + flood),
                 "line\r\n{D:" + std::to_string(limit + 1) + "}");

        // A flood at the limit waits; what follows decides.
        const std::string full(limit - 2, 'y');
        // With limit - 2 characters waiting, the line end brings the buffer to exactly the limit,
        // which is still accepted as chat.
        QCOMPARE(Receive(state, full), std::string());
        QCOMPARE(Receive(state, "\r\n"), full + "\r\n");
    }
}

// Bytes that trickle in one by one never leave more than the limit behind, and each is scanned
// once: a scan from the start at every byte would not finish.
void tst_NetReceiver::tricklingFloodStaysBounded() {
    NetReceiverState state;
    state.PeerVerified = FlagTrue;
    std::size_t dropped = 0;
    const std::size_t total = NetReceiver::RecvLimit * 2 + 100;
    for (std::size_t i = 0; i < total; ++i) {
        NetReceiver receiver(state);
        // Every thousandth byte is a lone code 1, first at i = 999, so the marker state keeps
        // being set and given up while the flood runs.
        receiver.Append(i % 1000 == 999 ? "\x01" : "z");
        while (auto message = receiver.Next()) {
            QCOMPARE(int(message->Kind), int(NetKind::DroppedText));
            dropped += message->Text.size();
        }
        QVERIFY(state.RecvBuffer.size() <= NetReceiver::RecvLimit);
    }
    // No byte may be lost or counted twice. Two drops of limit + 1 leave 98 characters in the
    // buffer, which adds up to limit * 2 + 100.
    QCOMPARE(dropped + state.RecvBuffer.size(), total);
    QCOMPARE(Receive(state, "\x03\x04"), std::string("{R}"));
}

// The buffer emptied or changed from outside (a new connection) is scanned from its start.
void tst_NetReceiver::emptiedBufferIsRescanned() {
    NetReceiverState state;
    state.PeerVerified = FlagTrue;
    QCOMPARE(Receive(state, "\x01\x02" + StartCells()), std::string());
    // Cleared directly, without ResetReceiver, so the receiver has to notice by itself that its
    // remembered positions no longer fit the buffer.
    state.RecvBuffer.clear();
    // The digit 5 is a valid cell code, so if the earlier board pair were still remembered this
    // line could be taken for a board instead of chat.
    QCOMPARE(Receive(state, std::string(200, '5') + "\r\n"), std::string(200, '5') + "\r\n");

    QCOMPARE(Receive(state, "\x05VEL"), std::string());
    state.ResetReceiver(FlagFalse);
    // A code 5 still remembered at position 1 would pair with the code 6 at position 3 and report
    // a wrong identification. After the reset the complete identification further on is the one
    // that counts.
    QCOMPARE(Receive(state, "M3\x06\x05VELM3\x06\x03\x04"), std::string("{R}"));
}

// The class uses Q_OBJECT inside a .cpp file, so the moc output is included below, after the class
// definition it needs.
ORVIK_TEST(tst_NetReceiver)
#include "tst_netreceiver.moc"
