/*
 * Joins two complete main windows in one process over the loopback address and checks what each
 * one shows, logs and sends. A test acts on one side through its window, by mouse, keys or
 * handler; the bytes cross a real socket, and the other side's state is then polled until it
 * follows. The accepting side plays Red and the connecting side Blue, and Blue moves first. Where
 * the traffic itself matters, it is recorded from the receiving socket. The last tests need no
 * partner: they check retries, a failing connect request and the limit of the log.
 */
#include "ModalAnswerer.h"
#include "NetFixture.h"
#include "NetProtocol.h"
#include "PieceStart.h"
#include "TestRegistry.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTcpSocket>

using namespace Orvik;

namespace {

// What one window's connection received, byte for byte.
QByteArray* RecordReceived(frmMain& window) {
    // The array has to outlive this function, because the connection made here goes on writing to
    // it. Recording starts with this call, so call it after Open(): movesTravel relies on the
    // first recorded byte belonging to the first board, not to the identification.
    auto* received = new QByteArray;
    QObject::connect(window.Socket2, &dsSocket::Receive, window.Socket2,
                     [received](const QByteArray& data) { received->append(data); });
    // The array is freed together with the socket, so the returned pointer is valid only as long
    // as the window's socket exists.
    QObject::connect(window.Socket2, &QObject::destroyed, [received] { delete received; });
    return received;
}

// The expected board after a restart or a disconnect, built afresh so that nothing a game did can
// have changed it.
BoardGrid StartBoard() {
    BoardState start;
    PieceStart(start);
    return start.Board;
}

} // namespace

// A plain QCOMPARE straight after an action requires the effect to be there when the call returns.
// The QTRY forms run the event loop while they poll, and are needed for whatever has to cross the
// socket first.
class NetPlayTest : public QObject {
    Q_OBJECT

private slots:
    // Windows come and go with each test; without this, closing the last one could ask the
    // application to quit while later tests still need its event loop.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // Idle, listening, connecting and both connected states, with their captions.
    void connectionStates() {
        // The pair is not opened with Open() here, so each state on the way to the connection can
        // be checked.
        NetPair pair;
        QVERIFY(pair.Server.Exposed && pair.Client.Exposed);
        QCOMPARE(pair.Server.State(), IdleState);
        QCOMPARE(pair.Client.State(), IdleState);

        pair.Server.Listen();
        QCOMPARE(pair.Server.State(), ListeningState);
        QCOMPARE(pair.Server.Log(), QStringList{"Listening for PLAYER..."});

        // The connection comes up through a posted event: until then the client is connecting.
        pair.Client.ConnectTo(QStringLiteral("127.0.0.1"));
        QCOMPARE(pair.Client.State(), ConnectingState);
        QCOMPARE(pair.Client.Log(),
                 (QStringList{"Connecting to server...", "Trying to Connect to: 127.0.0.1"}));

        // Both sides need the event loop to get on, so each is awaited by itself; neither has to
        // be first.
        QTRY_COMPARE(pair.Server.State(), RedState);
        QTRY_COMPARE(pair.Client.State(), BlueState);
        QVERIFY(pair.Server.Logged(QStringLiteral("Connected to: 127.0.0.1")));
        QVERIFY(pair.Client.Logged(QStringLiteral("Connected to PLAYER 127.0.0.1")));
        for (NetPlayer* player : {&pair.Server, &pair.Client}) {
            QCOMPARE(player->Decl.NetGame, FlagTrue);
            QCOMPARE(player->Decl.GameOn, FlagTrue);
            QCOMPARE(player->Decl.Turn, Blue);
            QVERIFY(player->Window->TimerGame->isActive());
            // The first player's turn picture stands for Blue and the second's for Red, so at the
            // start only the first shows, on both sides.
            QVERIFY(player->Window->imgPlayer1Turn->isVisible());
            QVERIFY(!player->Window->imgPlayer2Turn->isVisible());
        }
        QCOMPARE(pair.Server.Decl.NetSide, Red);
        QCOMPARE(pair.Client.Decl.NetSide, Blue);
        // Only the server's flag is awaited. By the time it is set, the client must already have
        // verified its own peer.
        QTRY_COMPARE(pair.Server.Decl.PeerVerified, FlagTrue);
        QCOMPARE(pair.Client.Decl.PeerVerified, FlagTrue);

        // "Cancel Wait" returns to idle.
        NetPlayer lone(FreePort());
        lone.Listen();
        QCOMPARE(lone.State(), ListeningState);
        // Listening a second time takes back the first request, without any player having
        // connected.
        lone.Listen();
        QCOMPARE(lone.State(), IdleState);
        QCOMPARE(lone.Log().back(), QString("Listen cancelled..."));
    }

    // Moves by mouse on each side arrive on the other, as one board message each.
    void movesTravel() {
        NetPair pair;
        QVERIFY(pair.Open());
        // Recorded on the receiving side, so these hold what really arrived there.
        QByteArray* toServer = RecordReceived(*pair.Server.Window);
        QByteArray* toClient = RecordReceived(*pair.Client.Window);

        // Blue, on the connecting side, moves first; Red cannot move out of turn.
        pair.Server.Play(5, 2, 5, 4);
        QCOMPARE(pair.Server.Decl.Board(5, 2), PieceCode(Pawn));
        pair.Client.Play(5, 7, 5, 5);
        // The mover's own turn changes at once, before the other side has answered in any way.
        QCOMPARE(pair.Client.Decl.Turn, Red);
        QTRY_COMPARE(pair.Server.Decl.Board(5, 5), PieceCode(-Pawn));
        QCOMPARE(pair.Server.Decl.Board(5, 7), NoPiece);
        // PrevBoard keeps the position from before the received move: the pawn is still on (5, 7)
        // there, while Board has it on (5, 5).
        QCOMPARE(pair.Server.Decl.PrevBoard(5, 7), PieceCode(-Pawn));
        QTRY_COMPARE(pair.Server.Decl.BoardReady, FlagTrue);
        // The first move's board carries the checksum 150.
        QVERIFY(toServer->startsWith("\x01\x02"));
        QVERIFY(toServer->endsWith("150\r\n"));
        // The remaining checks depend on the turn passing to Red on the server, so everything
        // about the received board itself is checked above this line.
        SKIP_UNLESS_DISPLAY_SWITCHES_TURN();
        QCOMPARE(pair.Server.Decl.Turn, Red);
        QVERIFY(pair.Server.Window->imgPlayer2Turn->isVisible());

        // The very move that was refused at the start is accepted now that Red has the turn.
        pair.Server.Play(5, 2, 5, 4);
        QTRY_COMPARE(pair.Client.Decl.Board(5, 4), PieceCode(Pawn));
        QCOMPARE(pair.Client.Decl.Turn, Blue);
        QTRY_COMPARE(pair.Client.Decl.BoardReady, FlagTrue);
        QCOMPARE(pair.Client.Decl.Board, pair.Server.Decl.Board);
        // A board message holds one line end, so one '\n' in each direction means one message
        // each. Red's refused first try therefore sent nothing, and neither side sent a received
        // board back.
        QCOMPARE(toClient->count('\n'), 1);
        QCOMPARE(toServer->count('\n'), 1);
    }

    // A restart from either side restarts the other, which sends nothing back.
    void restartIsSentOnce() {
        NetPair pair;
        QVERIFY(pair.Open());
        QByteArray* toServer = RecordReceived(*pair.Server.Window);
        QByteArray* toClient = RecordReceived(*pair.Client.Window);
        // Takes the board away from the start position; otherwise the comparison with StartBoard()
        // below would hold even if no restart arrived.
        pair.Client.Play(5, 7, 5, 5);
        QTRY_COMPARE(pair.Server.Decl.Board(5, 5), PieceCode(-Pawn));
        QTRY_COMPARE(pair.Server.Decl.BoardReady, FlagTrue);

        pair.Client.Window->mnuRestartGame_Click();
        QCOMPARE(pair.Client.Decl.Turn, Blue);
        QTRY_COMPARE(pair.Server.Decl.Board, StartBoard());
        QCOMPARE(pair.Server.Decl.Turn, Blue);
        QCOMPARE(pair.Server.Decl.RestartMsgState, std::int64_t(0));
        // A chat line behind it shows that everything the server sent meanwhile has arrived.
        pair.Server.Window->SendMessage(ChatMessage("after the restart"));
        QTRY_VERIFY(pair.Client.Logged(QStringLiteral("Rec: after the restart")));
        // The connection keeps the order of its bytes, so a restart sent back by the server would
        // have arrived ahead of the chat line and be recorded by now.
        QVERIFY(!toClient->contains("\x03\x04"));
        QCOMPARE(toServer->count("\x03\x04"), 1);

        pair.Server.Window->mnuRestartGame_Click();
        QTRY_COMPARE(toClient->count("\x03\x04"), 1);
        pair.Client.Window->SendMessage(ChatMessage("and again"));
        QTRY_VERIFY(pair.Server.Logged(QStringLiteral("Rec: and again")));
        // The counts run from the start of the recording: this one is still the client's own
        // restart from above, so the client did not answer the server's.
        QCOMPARE(toServer->count("\x03\x04"), 1);
        QVERIFY(pair.Server.Decl.NetGame == FlagTrue && pair.Client.Decl.NetGame == FlagTrue);
    }

    // The accepting side's loaded game replaces the other side's board, rights, clocks and turn.
    void loadedGameTravels() {
        NetPair pair;
        QVERIFY(pair.Open());
        Declarations& server = pair.Server.Decl;
        // The loaded game is set up by hand in the server's state instead of being read from a
        // file; only the sending and receiving are under test.
        server.Board(5, 7) = NoPiece;
        server.Board(5, 5) = -Pawn;
        server.Board(9, 1) = Knight;
        server.CastleP2QueenSide = 0;
        server.CastleP1KingSide = 0;
        server.RedSeconds = 65;
        server.BlueSeconds = 3725;
        server.Turn = Red;
        pair.Server.Window->SendLoadedGameMessage();

        Declarations& client = pair.Client.Decl;
        // The client starts with Blue to move, so Red shows that the message has been applied. The
        // values below are compared without waiting and must be in place by then.
        QTRY_COMPARE(client.Turn, Red);
        QCOMPARE(client.Board, server.Board);
        QCOMPARE(client.CastleP2QueenSide, FlagFalse);
        // This right was not touched on the server; it checks that only the cleared ones go.
        QCOMPARE(client.CastleP2KingSide, FlagTrue);
        QCOMPARE(client.CastleP1KingSide, FlagFalse);
        QCOMPARE(client.PendingCastleP1KingSide, FlagFalse);
        QCOMPARE(client.RedSeconds, 65);
        QCOMPARE(client.BlueSeconds, 3725);
        // The clocks show hours, minutes and seconds: 65 gives 0:01:05, and 3725 = 3600 + 2 * 60 +
        // 5 gives 1:02:05.
        QCOMPARE(pair.Client.Window->lblPlayer1time->text(), QString("0:01:05"));
        QCOMPARE(pair.Client.Window->lblPlayer2time->text(), QString("1:02:05"));
        QVERIFY(pair.Client.Window->imgPlayer2Turn->isVisible());
        QVERIFY(!pair.Client.Window->imgPlayer1Turn->isVisible());
    }

    // Chat lines both ways, typed into the chat box; UTF-8 text arrives whole.
    void chatBothWays() {
        NetPair pair;
        QVERIFY(pair.Open());
        QLineEdit* clientChat = pair.Client.Window->txtChat;
        clientChat->setText(QStringLiteral("hello there"));
        QTest::keyClick(clientChat, Qt::Key_Return);
        QVERIFY(clientChat->text().isEmpty());
        QVERIFY(pair.Client.Logged(QStringLiteral("Snd: hello there")));
        QTRY_VERIFY(pair.Server.Logged(QStringLiteral("Rec: hello there")));

        // These characters take two or three bytes each in UTF-8, so a conversion byte by byte, or
        // one through Latin-1, would not give the same text back.
        const QString greeting = QString::fromUtf8("Grüße, \u265E!");
        pair.Server.Window->txtChat->setText(greeting);
        QTest::keyClick(pair.Server.Window->txtChat, Qt::Key_Return);
        QVERIFY(pair.Server.Logged(QStringLiteral("Snd: ") + greeting));
        QTRY_VERIFY(pair.Client.Logged(QStringLiteral("Rec: ") + greeting));

        // An empty box sends and logs nothing.
        const int lines = pair.Client.Log().size();
        QTest::keyClick(clientChat, Qt::Key_Return);
        QCOMPARE(pair.Client.Log().size(), lines);
    }

    // Either side's "Disconnect" ends the game on both; the other side sees the peer close.
    void disconnectFromEitherSide_data() {
        QTest::addColumn<bool>("serverEnds");
        QTest::newRow("client") << false;
        QTest::newRow("server") << true;
    }
    void disconnectFromEitherSide() {
        QFETCH(bool, serverEnds);
        NetPair pair;
        QVERIFY(pair.Open());
        NetPlayer& ending = serverEnds ? pair.Server : pair.Client;
        NetPlayer& other = serverEnds ? pair.Client : pair.Server;
        // Each side disconnects with the button it connected with: the server with the one for
        // waiting, the client with the one for connecting.
        QTest::mouseClick(serverEnds ? ending.Window->cmdWaitforPlayer : ending.Window->cmdConnect,
                          Qt::LeftButton);
        QCOMPARE(ending.State(), IdleState);
        QCOMPARE(ending.Log().back(), serverEnds ? QString("Disconnected from PLAYER")
                                                 : QString("Disconnected from 127.0.0.1..."));
        // The other side learns of the end only through its socket, so its state is awaited, while
        // the side that ended the game must be idle at once.
        QTRY_COMPARE(other.State(), IdleState);
        QCOMPARE(other.Log().back(), QString("Closing Connection."));
        for (NetPlayer* player : {&ending, &other}) {
            QCOMPARE(player->Decl.NetGame, FlagFalse);
            QCOMPARE(player->Decl.GameOn, FlagFalse);
            QVERIFY(!player->Window->TimerGame->isActive());
            QCOMPARE(player->Decl.Board, StartBoard());
        }
    }

    // The command line's requests: the server listens while loading, the client connects.
    void autoConnect() {
        SettingsFolder settings;
        const std::int16_t port = FreePort();
        // The request is carried out during construction: the server is listening before the next
        // line runs. It has to come first, so that the client finds the port open.
        NetPlayer server(port, FlagTrue);
        QCOMPARE(server.State(), ListeningState);
        QCOMPARE(server.Log(), QStringList{"Listening for PLAYER..."});
        // Here the listening flag is 0 and the connecting flag is set, followed by the address to
        // use.
        NetPlayer client(port, 0, FlagTrue, QStringLiteral("127.0.0.1"));
        QCOMPARE(client.Window->txtIPaddress->text(), QString("127.0.0.1"));
        QTRY_COMPARE(client.State(), BlueState);
        QTRY_COMPARE(server.State(), RedState);
    }

    // A refused connection is asked again until the user presses "Disconnect".
    void refusedConnectionIsRetried() {
        SettingsFolder settings;
        // Nothing listens on this port, so the loopback address refuses each attempt.
        NetPlayer client(FreePort());
        client.ConnectTo(QStringLiteral("127.0.0.1"));
        auto attempts = [&client] {
            return client.Log().count(QStringLiteral("Trying to Connect to: 127.0.0.1"));
        };
        // Three attempts show that the retry repeats, rather than happening just once after the
        // first refusal.
        QTRY_VERIFY_WITH_TIMEOUT(attempts() >= 3, 10000);
        QCOMPARE(client.State(), ConnectingState);
        // Both counts are taken without running the event loop in between, so no new attempt can
        // slip in. Each attempt logs both lines.
        QCOMPARE(client.Log().count(QStringLiteral("Connecting to server...")), attempts());
        QTest::mouseClick(client.Window->cmdConnect, Qt::LeftButton);
        QCOMPARE(client.State(), IdleState);
        const int after = attempts();
        // Keeps the event loop running, so that a retry still waiting on a timer would get its
        // chance and show up in the log.
        QTest::qWait(1500);
        QCOMPARE(attempts(), after);
        QCOMPARE(client.State(), IdleState);
    }

    // A connect request that fails at once is logged with its number and leaves the buttons.
    void connectRequestFails() {
        SettingsFolder settings;
        NetPlayer client(FreePort());
        // This address fails within the call, so the state is checked without waiting. Only the
        // two ends of the log line are compared, because the text between them is left open.
        client.ConnectTo(QStringLiteral("0.0.0.0"));
        QCOMPARE(client.State(), IdleState);
        QVERIFY(client.Log().back().startsWith(QStringLiteral("20000:")));
        QVERIFY(client.Log().back().endsWith(QStringLiteral("...")));
    }

    // The log holds at most 50 texts; the 51st empties it first and stands alone.
    void logHoldsFiftyTexts() {
        SettingsFolder settings;
        NetPlayer player(FreePort());
        // Each text brings its own line end, so here 50 texts are also 50 lines.
        for (int i = 1; i <= 50; ++i)
            player.Window->UpdateChatInfo(QStringLiteral("text %1\r\n").arg(i));
        QCOMPARE(player.Log().size(), 50);
        QCOMPARE(player.Log().front(), QString("text 1"));
        QCOMPARE(player.Decl.InfoLines, std::int16_t(50));
        player.Window->UpdateChatInfo(QStringLiteral("text 51\r\n"));
        QCOMPARE(player.Log(), QStringList{"text 51"});
        QCOMPARE(player.Decl.InfoLines, std::int16_t(1));
        // Texts follow one another with nothing added between them.
        player.Window->UpdateChatInfo(QStringLiteral("a"));
        player.Window->UpdateChatInfo(QStringLiteral("b\r\n"));
        QCOMPARE(player.Log().back(), QString("ab"));
        // InfoLines counts texts, not lines: "text 51", "a" and "b" make three, though the log
        // shows only the two lines "text 51" and "ab".
        QCOMPARE(player.Decl.InfoLines, std::int16_t(3));
    }
};

ORVIK_TEST(NetPlayTest)
#include "tst_netplay.moc"
