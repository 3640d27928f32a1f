#include "ModalAnswerer.h"
#include "NetFixture.h"
#include "NetProtocol.h"
#include "NetReceiver.h"
#include "PieceStart.h"
#include "TestRegistry.h"

#include <QSignalSpy>
#include <QTcpSocket>

using namespace Orvik;

namespace {

// A peer written by hand, connected to a program that waits for players.
class RawPeer {
public:
    explicit RawPeer(NetPlayer& player) : Player(player) {
        Player.Listen();
        Socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(Player.Decl.Port));
    }
    bool Up() {
        return Socket.waitForConnected(5000) &&
               QTest::qWaitFor([this] { return Player.Decl.NetGame == FlagTrue; });
    }
    void Send(const QByteArray& bytes) {
        Socket.write(bytes);
        Socket.flush();
    }
    // Sends one byte at a time, each in its own chunk.
    void Trickle(const QByteArray& bytes) {
        for (char c : bytes) {
            Send(QByteArray(1, c));
            QTest::qWait(1);
        }
    }
    bool Identified() {
        Send(QByteArray::fromStdString(IdentMessage()));
        return QTest::qWaitFor([this] { return Player.Decl.PeerVerified == FlagTrue; });
    }

    NetPlayer& Player;
    QTcpSocket Socket;
};

// Blue's first move, king's pawn two squares, as the whole board.
BoardGrid AfterFirstMove() {
    BoardState state;
    PieceStart(state);
    state.Board(5, 7) = NoPiece;
    state.Board(5, 5) = -Pawn;
    return state.Board;
}

QByteArray BoardBytes(const BoardGrid& board) {
    return QByteArray::fromStdString(*BoardMessage(board));
}

// A program connected to a peer that takes the connection but reads nothing until told to.
class SilentPeer {
public:
    SilentPeer() : Player(FreePort()) {
        Server.listen(QHostAddress::LocalHost, static_cast<quint16>(Player.Decl.Port));
        // Connections wait in the system's queue, unread.
        Server.pauseAccepting();
        Player.ConnectTo(QStringLiteral("127.0.0.1"));
    }
    bool Up() {
        return QTest::qWaitFor([this] { return Player.State() == BlueState; });
    }
    // Takes the connection and from now on reads whatever arrives.
    void StartReading() {
        Server.resumeAccepting();
        QObject::connect(&Server, &QTcpServer::newConnection, &Server, [this] {
            while (QTcpSocket* socket = Server.nextPendingConnection())
                QObject::connect(socket, &QIODevice::readyRead, socket,
                                 [this, socket] { Read += socket->readAll().size(); });
        });
    }
    // Fills the connection until the system holds all it will take and the socket queues more
    // than it may: the next send has to wait. False if that never happened.
    bool Fill() {
        const QByteArray chunk(1 << 20, 'x');
        for (int i = 0; i < 400; ++i) {
            if (Player.Window->Socket2->Send(chunk) == dsSocket::ErrorWouldBlock)
                return true;
            QTest::qWait(20);
        }
        return false;
    }

    SettingsFolder Settings;
    NetPlayer Player;
    QTcpServer Server;
    qint64 Read = 0;
};

} // namespace

class NetPeerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // An identification that differs from "VELM3", also only in case, ends the connection.
    void wrongIdentification_data() {
        QTest::addColumn<QByteArray>("ident");
        QTest::newRow("case") << QByteArray("\x05velm3\x06");
        QTest::newRow("other game") << QByteArray("\x05HALMA\x06");
        QTest::newRow("older version") << QByteArray("chat first\r\n\x05VELM2 and more\x06");
    }
    void wrongIdentification() {
        QFETCH(QByteArray, ident);
        SettingsFolder settings;
        NetPlayer player(FreePort());
        RawPeer peer(player);
        QVERIFY(peer.Up());
        QCOMPARE(player.State(), RedState);
        ModalAnswerer answerer;
        peer.Send(ident);
        QTRY_COMPARE(player.State(), IdleState);
        QCOMPARE(answerer.Count(), 1);
        QCOMPARE(answerer.Seen.front().Title, QString("Network Error"));
        QCOMPARE(answerer.Seen.front().Text, QString("Previous Version or Wrong Game connected!"));
        QCOMPARE(player.Log().back(), QString("Disconnected from 0.0.0.0..."));
        QVERIFY(player.Decl.RecvBuffer.empty());
        QCOMPARE(player.Decl.PeerVerified, FlagFalse);
        QTRY_COMPARE(peer.Socket.state(), QAbstractSocket::UnconnectedState);
    }

    // Before the identification only chat shows; a code 6 alone does nothing.
    void beforeIdentification() {
        SettingsFolder settings;
        NetPlayer player(FreePort());
        RawPeer peer(player);
        QVERIFY(peer.Up());
        peer.Send(BoardBytes(AfterFirstMove()));
        peer.Send("\x06 no code 5 before\r\n");
        QTRY_COMPARE(player.Log().size(), 4);
        QCOMPARE(player.Decl.Board(5, 7), PieceCode(-Pawn));
        QCOMPARE(player.Decl.PeerVerified, FlagFalse);
        QVERIFY(player.Log().back().endsWith(QStringLiteral(" no code 5 before")));
        QVERIFY(peer.Identified());
        QCOMPARE(player.State(), RedState);
    }

    // Messages split over many chunks, several in one chunk, chat behind them.
    void messagesInChunks() {
        SettingsFolder settings;
        NetPlayer player(FreePort());
        RawPeer peer(player);
        QVERIFY(peer.Up());
        QVERIFY(peer.Identified());

        peer.Trickle(BoardBytes(AfterFirstMove()));
        QTRY_COMPARE(player.Decl.Board(5, 5), PieceCode(-Pawn));
        QTRY_COMPARE(player.Decl.BoardReady, FlagTrue);

        // A restart, a board with a wrong checksum and two chat lines, all in one chunk.
        QByteArray chunk = "\x03\x04";
        QByteArray board = BoardBytes(AfterFirstMove());
        board.replace("150\r\n", "7\r\n");
        chunk += board + "first line\r\nsecond line\r\n";
        peer.Send(chunk);
        QTRY_VERIFY(player.Logged(QStringLiteral("second line")));
        QCOMPARE(player.Log().mid(player.Log().size() - 2),
                 (QStringList{"Rec: first line", "second line"}));
        QCOMPARE(player.Decl.Board, AfterFirstMove());
        QTRY_COMPARE(player.Decl.BoardReady, FlagTrue);
        // The restart gave the move to Blue, the board to Red.
        SKIP_UNLESS_DISPLAY_SWITCHES_TURN();
        QCOMPARE(player.Decl.Turn, Red);
    }

    // Boards that cannot be applied are refused whole, with a log line; nothing grows unbounded.
    void refusedAndDropped() {
        SettingsFolder settings;
        NetPlayer player(FreePort());
        RawPeer peer(player);
        QVERIFY(peer.Up());
        QVERIFY(peer.Identified());
        const BoardGrid before = player.Decl.Board;

        QByteArray shortBoard = BoardBytes(AfterFirstMove());
        shortBoard.remove(20, 30);
        peer.Send(shortBoard);
        QTRY_COMPARE(player.Log().back(),
                     QString("Board from PLAYER refused: it ends before its 96th cell."));
        QByteArray badCode = BoardBytes(AfterFirstMove());
        badCode[2] = '8';
        peer.Send(badCode);
        QTRY_VERIFY(player.Log().back().startsWith(QStringLiteral("Board from PLAYER refused")));
        QCOMPARE(player.Decl.Board, before);
        QCOMPARE(player.Decl.Turn, Blue);

        const QByteArray flood(static_cast<qsizetype>(NetReceiver::RecvLimit) + 4096, 'x');
        peer.Send(flood);
        QTRY_VERIFY(player.Log().back().endsWith(QStringLiteral("without a line end dropped.")));
        QVERIFY(player.Decl.RecvBuffer.size() <= NetReceiver::RecvLimit);
        peer.Send("still talking\r\n");
        QTRY_VERIFY(player.Log().back().endsWith(QStringLiteral("still talking")));
    }

    // A peer that reads nothing: the send waits, then reports that the game is corrupted.
    void sendWaitRunsOut() {
        SilentPeer peer;
        QVERIFY(peer.Up());
        QCOMPARE(peer.Player.Window->SendWaitSeconds, 15.0);
        peer.Player.Window->SendWaitSeconds = 1.0;
        QVERIFY(peer.Fill());
        ModalAnswerer answerer;
        QSignalSpy ready(peer.Player.Window->Socket2, &dsSocket::SendReady);
        peer.Player.Window->SendMessage(ChatMessage("waiting"));
        QCOMPARE(ready.count(), 0);
        QCOMPARE(answerer.Count(), 1);
        QCOMPARE(answerer.Seen.front().Title, QString("Halvex"));
        QVERIFY(answerer.Seen.front().Text.startsWith(
            QStringLiteral("Error sending data to PLAYER.\n21035 : ")));
        QVERIFY(peer.Player.Log().back().endsWith(QStringLiteral(". Game is Corrupted!")));
        QCOMPARE(peer.Player.Decl.CanSend, FlagFalse);
        // The connection stays up.
        QCOMPARE(peer.Player.State(), BlueState);
    }

    // The wait ends when the socket can take data again, and the message goes out.
    void sendWaitEndsWhenDrained() {
        SilentPeer peer;
        QVERIFY(peer.Up());
        QVERIFY(peer.Fill());
        ModalAnswerer answerer;
        QSignalSpy ready(peer.Player.Window->Socket2, &dsSocket::SendReady);
        QTimer::singleShot(300, &peer.Server, [&peer] { peer.StartReading(); });
        peer.Player.Window->SendMessage(ChatMessage("waiting"));
        QCOMPARE(ready.count(), 1);
        QCOMPARE(answerer.Count(), 0);
        QCOMPARE(peer.Player.Decl.CanSend, FlagTrue);
        QTRY_VERIFY(peer.Read > 0);
    }
};

ORVIK_TEST(NetPeerTest)
#include "tst_netpeer.moc"
