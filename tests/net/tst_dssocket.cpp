/*
 * Drives the socket control over real loopback connections and checks what its calls return, which
 * signals it raises and in what order. Recorder turns one control's signals into a list of
 * strings, so that a test can compare a whole history at once. Pair joins two controls through a
 * listener, while RawPeer puts a plain Qt socket at the far end where a test needs a reset or a
 * reader that stalls. Network signals come while an event loop runs, so the tests wait with the
 * QTRY macros or qWait before they look at the record.
 */
#include "TestRegistry.h"
#include "dsSocket.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>

#include <sys/socket.h>

namespace {

// Every event of one socket, in order.
struct Recorder {
    // An exception is stored with its code, as in "Exception 21054", the other signals by name
    // alone; comparing the whole list checks order and count together.
    QStringList Events;
    // Joined over all Receive signals, since TCP keeps no message borders and one send may arrive
    // in several parts.
    QByteArray Received;
    QList<int> Accepted;
    QString LastDesc;

    // The lambdas hold this recorder's address, so it must not move afterwards. A second call for
    // the same socket would record each signal twice.
    void Watch(dsSocket& socket) {
        QObject::connect(&socket, &dsSocket::Accept, &socket, [this](int id) {
            Events << QStringLiteral("Accept");
            Accepted << id;
        });
        QObject::connect(&socket, &dsSocket::Connect, &socket,
                         [this] { Events << QStringLiteral("Connect"); });
        QObject::connect(&socket, &dsSocket::Receive, &socket, [this](const QByteArray& data) {
            Events << QStringLiteral("Receive");
            Received += data;
        });
        QObject::connect(&socket, &dsSocket::SendReady, &socket,
                         [this] { Events << QStringLiteral("SendReady"); });
        QObject::connect(&socket, &dsSocket::Close, &socket,
                         [this] { Events << QStringLiteral("Close"); });
        QObject::connect(&socket, &dsSocket::Exception, &socket,
                         [this](int code, const QString& desc) {
                             Events << QStringLiteral("Exception %1").arg(code);
                             LastDesc = desc;
                         });
    }
    bool Has(const QString& event) const { return Events.contains(event); }
};

// A port on which nobody listens (just closed).
int ClosedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    // The number is read while the server still listens; its destructor frees the port as the
    // function returns.
    return server.serverPort();
}

// A result of 0 means only that the attempt has begun; success comes later as Connect, a refusal
// as Exception. The setters' own results are dropped, so a bad port or address has to show in the
// result of the action, as port 0 does in failuresAreResults.
int Connect(dsSocket& client, int port, const QString& address = QStringLiteral("127.0.0.1")) {
    client.RemoteHost(QString());
    client.RemoteAddress(address);
    client.RemotePort(port);
    return client.Action(dsSocket::ActionConnect);
}

// A game connection between two socket controls, made the way the game makes it: a listener
// whose Accept hands the connection to a second control and closes.
struct Pair {
    dsSocket Listener;
    dsSocket Server;
    dsSocket Client;
    Recorder ListenerEvents;
    Recorder ServerEvents;
    Recorder ClientEvents;
    // Stays empty until the hand-over and the listener's close have both succeeded, so Open also
    // uses it as its sign of completion.
    QString AcceptedFrom;

    // False when listening or connecting cannot start, or when the wait runs out. The recorders
    // are attached first so that they miss nothing.
    bool Open() {
        ListenerEvents.Watch(Listener);
        ServerEvents.Watch(Server);
        ClientEvents.Watch(Client);
        // Connected after the recorder, so Accept is on record before the hand-over starts. The
        // listener is closed only if Server took the connection, and its peer address is read
        // after that close.
        QObject::connect(&Listener, &dsSocket::Accept, &Listener, [this](int id) {
            if (Server.SocketHandle(id) == 0 && Listener.Action(dsSocket::ActionClose) == 0)
                AcceptedFrom = Listener.RemoteAddress();
        });
        // Port 0 lets the system pick a free one; once listening, LocalPort() gives the real
        // number, which the client needs below.
        Listener.LocalPort(0);
        Listener.BindAddress(QStringLiteral("0.0.0.0"));
        if (Listener.Action(dsSocket::ActionListen) != 0)
            return false;
        if (Connect(Client, Listener.LocalPort()) != 0)
            return false;
        // Both ends are awaited because the client can be connected before the listener has raised
        // Accept.
        return QTest::qWaitFor([this] {
            return ClientEvents.Has(QStringLiteral("Connect")) && !AcceptedFrom.isEmpty();
        });
    }
};

// A plain Qt peer that misbehaves on purpose, with a socket control connected to it.
struct RawPeer {
    QTcpServer Server;
    // Belongs to Server, which makes it a child of its own; null until Open has got that far.
    QTcpSocket* Socket = nullptr;
    dsSocket Client;
    Recorder Events;

    bool Open() {
        Events.Watch(Client);
        Server.listen(QHostAddress::LocalHost, 0);
        if (Connect(Client, Server.serverPort()) != 0 ||
            !QTest::qWaitFor([this] { return Server.hasPendingConnections(); }))
            return false;
        Socket = Server.nextPendingConnection();
        // The two ends learn of the connection at different moments, so the control's own Connect
        // is awaited as well.
        return Socket && QTest::qWaitFor([this] { return Events.Has(QStringLiteral("Connect")); });
    }
    // Closing with the linger time at zero resets the connection.
    void Reset() {
        // The fields are the switch and the seconds: {1, 0} turns lingering on with no time to
        // wait, so the close drops unsent data and sends RST instead of FIN.
        const linger abortive{1, 0};
        ::setsockopt(static_cast<int>(Socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &abortive,
                     sizeof abortive);
        // Must follow the option, because the descriptor is gone after the close.
        Socket->close();
    }
};

} // namespace

// Each test builds its own sockets and listens on ports the system picks, so no test depends on
// another having run.
class tst_dsSocket : public QObject {
    Q_OBJECT
private slots:
    void listenAcceptConnectSendClose();
    void dataBeforeHandOverIsDelivered();
    void closeSendsWhatWasQueued();
    void refusedNoSoonerThanASecond();
    void peerEnds_data();
    void peerEnds();
    void fullQueueRefusesThenSendReady();
    void receiveRunsNestedInsideReceive();
    void failuresAreResults();
    void bindAddressReadsThisMachine();
};

void tst_dsSocket::listenAcceptConnectSendClose() {
    Pair pair;
    QCOMPARE(pair.Client.State(), dsSocket::StateClosed);
    QVERIFY(pair.Open());
    QCOMPARE(pair.AcceptedFrom, QStringLiteral("127.0.0.1"));
    // The listener closed with the hand-over and keeps the peer's address.
    QCOMPARE(pair.Listener.State(), dsSocket::StateClosed);
    QCOMPARE(pair.Listener.RemoteAddress(), QStringLiteral("127.0.0.1"));
    QCOMPARE(pair.Server.State(), dsSocket::StateInUse);
    QCOMPARE(pair.Client.State(), dsSocket::StateInUse);
    QVERIFY(pair.Server.SocketHandle() != 0);
    // Both numbers name the server's end of the same TCP connection.
    QCOMPARE(pair.Client.RemotePort(), pair.Server.LocalPort());

    // Text travels as UTF-8, bytes arrive as they were sent.
    const QString chat = QStringLiteral("Gr\u00fc\u00dfe \u2654\r\n");
    // Nine characters become 13 bytes here: two each for the u-umlaut and the sharp s, three for
    // the chess king.
    QCOMPARE(pair.Client.Send(chat), 0);
    QTRY_COMPARE(pair.ServerEvents.Received, chat.toUtf8());
    const QByteArray ident("\x05VELM3\x06");
    QCOMPARE(pair.Server.Send(ident), 0);
    QCOMPARE(pair.Server.Send(std::string("\x03\x04")), 0);
    QTRY_COMPARE(pair.ClientEvents.Received, ident + "\x03\x04");

    // Our own close raises nothing here; the peer sees an orderly close.
    QCOMPARE(pair.Client.Action(dsSocket::ActionClose), 0);
    QCOMPARE(pair.Client.State(), dsSocket::StateClosed);
    QTRY_VERIFY(pair.ServerEvents.Has(QStringLiteral("Close")));
    QCOMPARE(pair.Server.State(), dsSocket::StateClosed);
    QCOMPARE(pair.ServerEvents.Events.filter(QStringLiteral("Exception")).size(), 0);
    // The two server sends ran with no event loop between them, and a single Receive is expected
    // for both. Letting events run between them could add a second entry.
    QCOMPARE(pair.ClientEvents.Events,
             (QStringList{QStringLiteral("Connect"), QStringLiteral("Receive")}));
    QCOMPARE(pair.ListenerEvents.Events, QStringList{QStringLiteral("Accept")});
    // Closing what is closed is no failure.
    QCOMPARE(pair.Server.Action(dsSocket::ActionClose), 0);
}

// A peer may send and even close before the listener's Accept hands the connection over.
void tst_dsSocket::dataBeforeHandOverIsDelivered() {
    dsSocket listener;
    dsSocket server;
    Recorder listenerEvents;
    Recorder serverEvents;
    listenerEvents.Watch(listener);
    serverEvents.Watch(server);
    listener.LocalPort(0);
    QCOMPARE(listener.Action(dsSocket::ActionListen), 0);
    QCOMPARE(listener.State(), dsSocket::StateListening);

    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(listener.LocalPort()));
    QVERIFY(peer.waitForConnected(5000));
    peer.write("early\r\n");
    peer.disconnectFromHost();
    QTRY_COMPARE(listenerEvents.Accepted.size(), 1);
    // Gives the peer's bytes and its close time to arrive while the connection is still waiting
    // for an owner; without the pause they might come after the hand-over, which is a different
    // case.
    QTest::qWait(200);

    QCOMPARE(server.SocketHandle(listenerEvents.Accepted[0]), 0);
    // Closing the listener must not cut the connection it has already handed over.
    QCOMPARE(listener.Action(dsSocket::ActionClose), 0);
    QTRY_VERIFY(serverEvents.Has(QStringLiteral("Close")));
    QCOMPARE(serverEvents.Received, QByteArray("early\r\n"));
    // A control that takes over a connection raises no Connect, and the data comes before the
    // Close although both were waiting.
    QCOMPARE(serverEvents.Events,
             (QStringList{QStringLiteral("Receive"), QStringLiteral("Close")}));
    // The number was used up.
    QCOMPARE(server.Action(dsSocket::ActionClose), 0);
    // The control was closed just before, so being busy cannot be the cause of this error; only
    // the spent number can.
    QCOMPARE(server.SocketHandle(listenerEvents.Accepted[0]), dsSocket::ErrorOther);
}

// Closing our end still sends what was queued, then the peer sees an orderly close.
void tst_dsSocket::closeSendsWhatWasQueued() {
    Pair pair;
    QVERIFY(pair.Open());
    // Two parts: the second is taken while the first still waits in the queue.
    QByteArray queued;
    for (int i = 0; i < 2; ++i) {
        // Each part is 61440 bytes of one letter, 'a' then 'b', so a lost or swapped part shows in
        // the final comparison.
        const QByteArray part(60 * 1024, char('a' + i));
        QCOMPARE(pair.Client.Send(part), 0);
        queued += part;
    }
    QCOMPARE(pair.Client.Action(dsSocket::ActionClose), 0);
    // The state is closed at once, though the queued bytes may still be on their way.
    QCOMPARE(pair.Client.State(), dsSocket::StateClosed);
    QTRY_VERIFY_WITH_TIMEOUT(pair.ServerEvents.Has(QStringLiteral("Close")), 20000);
    // Comparing sizes first gives a readable number on failure, without printing 120 KB of
    // letters.
    QCOMPARE(pair.ServerEvents.Received.size(), queued.size());
    QVERIFY(pair.ServerEvents.Received == queued);
}

// A refusal comes no sooner than about a second after the request, so that asking again at once
// (as the game does) does not spin.
void tst_dsSocket::refusedNoSoonerThanASecond() {
    dsSocket client;
    Recorder events;
    events.Watch(client);
    const int port = ClosedPort();
    QList<qint64> refusedAfter;
    QElapsedTimer clock;
    // Closes and connects again from inside the control's own signal, as a retrying caller would.
    // The first refusal makes the list one long and starts another round; the second makes it two
    // and leaves the control closed. A failing QCOMPARE in here leaves only the lambda, not the
    // test.
    QObject::connect(&client, &dsSocket::Exception, &client, [&](int code) {
        if (code != dsSocket::ErrorRefused)
            return;
        refusedAfter << clock.elapsed();
        QCOMPARE(client.Action(dsSocket::ActionClose), 0);
        if (refusedAfter.size() < 2) {
            clock.restart();
            QCOMPARE(Connect(client, port), 0);
        }
    });
    // Started before the request so that the whole delay is measured; the handler reads this
    // clock.
    clock.start();
    QCOMPARE(Connect(client, port), 0);
    QCOMPARE(client.State(), dsSocket::StateInUse);
    QTRY_COMPARE_WITH_TIMEOUT(refusedAfter.size(), 2, 15000);
    // The limit is 950 ms, not 1000, to leave room for timer inaccuracy. Both rounds must keep it,
    // not just the first.
    for (qint64 elapsed : refusedAfter)
        QVERIFY2(elapsed >= 950, qPrintable(QString::number(elapsed)));
    QVERIFY(!events.Has(QStringLiteral("Connect")));
    QVERIFY(!events.LastDesc.isEmpty());
    QCOMPARE(client.State(), dsSocket::StateClosed);
}

void tst_dsSocket::peerEnds_data() {
    QTest::addColumn<bool>("reset");
    QTest::newRow("orderly close") << false;
    QTest::newRow("reset") << true;
}

// An orderly close raises Close; a reset raises 21054 and no Close after it. What arrived
// before either is delivered first.
void tst_dsSocket::peerEnds() {
    QFETCH(bool, reset);
    RawPeer peer;
    QVERIFY(peer.Open());
    dsSocket& client = peer.Client;
    Recorder& events = peer.Events;
    peer.Socket->write("last words\r\n");
    // The data has to be in before the connection ends, because a reset may throw away what was
    // not yet read.
    QTRY_COMPARE(events.Received, QByteArray("last words\r\n"));
    if (reset)
        peer.Reset();
    else
        peer.Socket->disconnectFromHost();
    const QString expected = reset ? QStringLiteral("Exception 21054") : QStringLiteral("Close");
    QTRY_VERIFY(events.Has(expected));
    // Leaves time for a stray Close after the reset, or a second Close, to show up in the exact
    // comparison below.
    QTest::qWait(300);
    QCOMPARE(events.Events,
             (QStringList{QStringLiteral("Connect"), QStringLiteral("Receive"), expected}));
    if (reset)
        QVERIFY(events.LastDesc.contains(QStringLiteral("reset")));
    QCOMPARE(client.State(), dsSocket::StateClosed);
    QCOMPARE(client.Send("more\r\n"), dsSocket::ErrorOther);
}

// With too much queued, Send takes nothing and says 21035; SendReady follows once the queue has
// drained, and Send works again.
void tst_dsSocket::fullQueueRefusesThenSendReady() {
    RawPeer peer;
    QVERIFY(peer.Open());
    dsSocket& client = peer.Client;
    Recorder& events = peer.Events;
    // The peer reads nothing for now.
    peer.Socket->setReadBufferSize(1);

    const QByteArray chunk(32 * 1024, 'q');
    qint64 accepted = 0;
    int result = 0;
    // The system's buffers take the first chunks, so many sends succeed before the control
    // refuses. The bound of 4000 chunks, 125 MiB, ends the loop if no refusal ever comes.
    for (int i = 0; i < 4000 && result == 0; ++i) {
        result = client.Send(chunk);
        if (result == 0)
            accepted += chunk.size();
        // Lets the control pass its queue on, so that the refusal comes from a peer that does not
        // read and not from an idle event loop.
        QCoreApplication::processEvents();
    }
    QCOMPARE(result, dsSocket::ErrorWouldBlock);
    QCOMPARE(client.LastError(), dsSocket::ErrorWouldBlock);
    QVERIFY(!client.LastErrorDesc().isEmpty());
    QCOMPARE(client.Send(chunk), dsSocket::ErrorWouldBlock);
    QVERIFY(!events.Has(QStringLiteral("SendReady")));

    // Now the peer reads.
    qint64 arrived = 0;
    QObject::connect(peer.Socket, &QIODevice::readyRead, peer.Socket,
                     [&] { arrived += peer.Socket->readAll().size(); });
    peer.Socket->setReadBufferSize(0);
    // Bytes already buffered may bring no further readyRead, so they are fetched by hand; 0 above
    // lifted the limit.
    arrived += peer.Socket->readAll().size();
    QTRY_VERIFY_WITH_TIMEOUT(events.Has(QStringLiteral("SendReady")), 20000);
    // Equality shows that a refused chunk leaves no part of itself in the stream.
    QTRY_COMPARE_WITH_TIMEOUT(arrived, accepted, 20000);
    QCOMPARE(client.Send("after\r\n"), 0);
    QTRY_COMPARE(arrived, accepted + 7);
    // Send was refused twice, in the loop and once after it, yet SendReady comes once.
    QCOMPARE(events.Events.count(QStringLiteral("SendReady")), 1);
}

// A handler that runs an event loop of its own (a modal notice) receives the next chunk inside.
void tst_dsSocket::receiveRunsNestedInsideReceive() {
    Pair pair;
    QVERIFY(pair.Open());
    QStringList order;
    QEventLoop* modal = nullptr;
    // "first" opens the inner loop and sends "second"; its Receive enters this lambda again, notes
    // the text and quits the loop, and only then is "first done" added. A control that held
    // signals back until the handler returned would leave the inner loop to its ten-second timer
    // and change the order.
    QObject::connect(&pair.Client, &dsSocket::Receive, &pair.Client, [&](const QByteArray& data) {
        order << QString::fromUtf8(data);
        if (data == "first") {
            QEventLoop loop;
            modal = &loop;
            QTimer::singleShot(10000, &loop, &QEventLoop::quit);
            // Sent from inside the handler, so it cannot be joined to "first" in one chunk.
            pair.Server.Send("second");
            loop.exec();
            modal = nullptr;
            order << QStringLiteral("first done");
        } else if (modal) {
            modal->quit();
        }
    });
    QCOMPARE(pair.Server.Send("first"), 0);
    QTRY_VERIFY(order.contains(QStringLiteral("first done")));
    QCOMPARE(order, (QStringList{QStringLiteral("first"), QStringLiteral("second"),
                                 QStringLiteral("first done")}));
}

void tst_dsSocket::failuresAreResults() {
    dsSocket socket;
    QCOMPARE(socket.Action(7), dsSocket::ErrorOther);
    QCOMPARE(socket.Send("nobody\r\n"), dsSocket::ErrorOther);
    // No Accept has given out this number.
    QCOMPARE(socket.SocketHandle(4242), dsSocket::ErrorOther);
    QCOMPARE(socket.RemotePort(70000), dsSocket::ErrorOther);
    QCOMPARE(socket.LocalPort(-1), dsSocket::ErrorOther);
    QCOMPARE(Connect(socket, 0), dsSocket::ErrorOther);
    // Only four dotted numbers are an address; 0.0.0.0 names no computer.
    for (const char* address :
         {"1.2.3", "0.0.0.0", "256.1.1.1", "abc", "", "1.2.3.4.5", "0x7f.1", " 127.0.0.1"}) {
        QCOMPARE(Connect(socket, ClosedPort(), QString::fromLatin1(address)), dsSocket::ErrorOther);
        QCOMPARE(socket.State(), dsSocket::StateClosed);
        QVERIFY(!socket.LastErrorDesc().isEmpty());
    }
    QCOMPARE(socket.LastError(), dsSocket::ErrorOther);

    // A port in use.
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::AnyIPv4, 0));
    dsSocket listener;
    listener.LocalPort(taken.serverPort());
    listener.BindAddress(QStringLiteral("0.0.0.0"));
    QCOMPARE(listener.Action(dsSocket::ActionListen), dsSocket::ErrorOther);
    QVERIFY(listener.LastErrorDesc().contains(QString::number(taken.serverPort())));
    QCOMPARE(listener.State(), dsSocket::StateClosed);

    // In use already.
    dsSocket client;
    // The attempt is still pending when the next calls come, and that alone makes the control
    // busy: connecting, taking over and listening all fail until it is closed.
    QCOMPARE(Connect(client, ClosedPort()), 0);
    QCOMPARE(Connect(client, ClosedPort()), dsSocket::ErrorOther);
    QCOMPARE(client.SocketHandle(1), dsSocket::ErrorOther);
    QCOMPARE(client.Action(dsSocket::ActionListen), dsSocket::ErrorOther);
    QCOMPARE(client.Action(dsSocket::ActionClose), 0);
    QCOMPARE(client.State(), dsSocket::StateClosed);
}

void tst_dsSocket::bindAddressReadsThisMachine() {
    dsSocket socket;
    const QString address = socket.BindAddress();
    QHostAddress parsed;
    QVERIFY(parsed.setAddress(address));
    QCOMPARE(parsed.protocol(), QAbstractSocket::IPv4Protocol);
    QVERIFY(!parsed.isLoopback());
    if (address == QStringLiteral("0.0.0.0"))
        QCOMPARE(socket.LastError(), dsSocket::ErrorOther);
    socket.BindAddress(QStringLiteral("0.0.0.0"));
    QCOMPARE(socket.BindAddress(), QStringLiteral("0.0.0.0"));
}

ORVIK_TEST(tst_dsSocket)
#include "tst_dssocket.moc"
