/*
 * Wraps Qt's TCP classes in one object that listens, connects, sends and reports through signals.
 * Its signals leave through Post, which queues them and drops them if a close or a new start came
 * in between, so handlers do not hear from an earlier connection. A listener files accepted
 * connections in a process-wide map under a number, and another dsSocket takes one over by that
 * number. Attach and Detach begin and end the ownership of a connection. The map and the number
 * counter have no lock, so the sockets have to share one thread.
 */
#include "dsSocket.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <map>
#include <optional>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A connection that a listener has accepted and not yet handed over. The socket is the
// listener's child until SocketHandle takes it.
struct PendingConnection {
    // Tells a listener's own entries from those of the others in the shared map; it is compared,
    // not followed.
    dsSocket* Listener = nullptr;
    QPointer<QTcpSocket> Socket;
    // A second descriptor for the same connection, which WasReset can still query after Qt has
    // closed its own. Whoever holds it has to close it.
    int Duplicate = -1;
    QString PeerAddress;
};

// By SocketID, for every listener of the process: the number travels from one socket object to
// another, as a system handle would.
std::map<int, PendingConnection>& Pending() {
    static std::map<int, PendingConnection> pending;
    return pending;
}

// A listener keeps at most this many connections waiting to be taken over; a flood of
// connections beyond it is turned away.
constexpr int MaxWaiting = 16;
// How long a closed connection may go on sending what was queued before it is cut.
constexpr int FlushLimitMs = 10000;

// Runs from 1 to 32767 and then starts at 1 again, passing over numbers that still wait. 0 is left
// out because SocketHandle returns it for no connection.
int NextSocketID() {
    static int last = 0;
    do
        last = last % 32767 + 1;
    while (Pending().count(last));
    return last;
}

// Resets the variable to -1, so that a second call does not close a number the system has since
// given to something else.
void CloseDescriptor(int& descriptor) {
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = -1;
}

// The copy is not inherited by programs started with exec. A failed call gives -1 as well, which
// counts as no descriptor.
int DuplicateDescriptor(qintptr descriptor) {
    return descriptor < 0 ? -1 : ::fcntl(static_cast<int>(descriptor), F_DUPFD_CLOEXEC, 0);
}

// Four decimal numbers 0..255 joined by dots, nothing else: the system's own parser would also
// take "1.2.3" or "0x7f.1" and connect somewhere the user never typed.
std::optional<QHostAddress> DottedAddress(const QString& text) {
    const auto parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    quint32 value = 0;
    for (const QString& part : parts) {
        // Three digits at most also keep the number from overflowing; leading zeros are accepted
        // and read as decimal.
        if (part.isEmpty() || part.size() > 3)
            return std::nullopt;
        int number = 0;
        for (QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
            number = number * 10 + (c.unicode() - '0');
        }
        if (number > 255)
            return std::nullopt;
        value = value << 8 | static_cast<quint32>(number);
    }
    return QHostAddress(value);
}

QString Dotted(const QHostAddress& address) {
    bool ok = false;
    const quint32 v4 = address.toIPv4Address(&ok);
    return ok ? QHostAddress(v4).toString() : address.toString();
}

// Qt's texts as the sentences the log shows, without a final full stop.
QString Sentence(QString text) {
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text.isEmpty())
        return QStringLiteral("The network reported an error");
    text[0] = text[0].toUpper();
    return text;
}

// Once Qt has seen the end of a connection, its socket state tells the two ends apart: after the
// peer's orderly close it waits for ours, after a reset it is closed already.
bool WasReset(int descriptor) {
    // With no descriptor, or when the query fails, the end counts as an orderly one.
    if (descriptor < 0)
        return false;
    tcp_info info{};
    socklen_t length = sizeof info;
    if (::getsockopt(descriptor, IPPROTO_TCP, TCP_INFO, &info, &length) != 0)
        return false;
    return info.tcpi_state == TCP_CLOSE;
}

} // namespace

dsSocket::dsSocket(QObject* parent) : QObject(parent) {}

dsSocket::~dsSocket() {
    ++Generation;
    CloseListener();
    // Unlike ActionClose, destruction does not wait for queued data to go out.
    Detach(false);
}

// Returns the code, so that a caller can record the error and leave in one statement. Success does
// not clear the last error.
int dsSocket::Fail(int code, const QString& description) {
    LastErrorNumber = code;
    LastErrorText = description;
    return code;
}

// Runs event later from the event loop, never inside the current call, so a handler may close or
// restart the socket freely. The generation is noted now and compared when the event is due. With
// this as the context object, Qt drops the call if the socket has been destroyed.
void dsSocket::Post(std::function<void()> event, int delayMs) {
    const quint64 generation = Generation;
    auto run = [this, generation, event = std::move(event)] {
        if (generation == Generation)
            event();
    };
    if (delayMs > 0)
        QTimer::singleShot(delayMs, Qt::PreciseTimer, this, run);
    else
        QMetaObject::invokeMethod(this, run, Qt::QueuedConnection);
}

// Makes the events still queued stale. The flag for a waiting refusal has to be cleared here as
// well: the event that would have cleared it no longer runs, and State would stay in use.
void dsSocket::NewGeneration() {
    ++Generation;
    RefusalPending = false;
    SendReadyOwed = false;
}

int dsSocket::LocalPort() const {
    // While listening, the port comes from the server, so a listener started with port 0 reports
    // the one the system chose.
    if (Server && Server->isListening())
        return Server->serverPort();
    if (Connection && Connected)
        return Connection->localPort();
    return LocalPortValue;
}

int dsSocket::LocalPort(int port) {
    if (port < 0 || port > 65535)
        return Fail(ErrorOther, QStringLiteral("%1 is not a port number").arg(port));
    LocalPortValue = port;
    return 0;
}

// Without a set address, gives the first IPv4 address of an interface that is up, running and not
// the loopback. The result is not stored, so Listen still uses all interfaces.
QString dsSocket::BindAddress() {
    if (!BindAddressValue.isEmpty())
        return BindAddressValue;
    const auto wanted = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
    for (const QNetworkInterface& face : QNetworkInterface::allInterfaces()) {
        if ((face.flags() & wanted) != wanted || face.flags() & QNetworkInterface::IsLoopBack)
            continue;
        for (const QNetworkAddressEntry& entry : face.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback())
                return Dotted(ip);
        }
    }
    Fail(ErrorOther, QStringLiteral("This computer has no network address"));
    return QStringLiteral("0.0.0.0");
}

// Stored unchecked; Listen is where a malformed address is refused.
int dsSocket::BindAddress(const QString& address) {
    BindAddressValue = address;
    return 0;
}

QString dsSocket::RemoteHost() const {
    return RemoteHostValue;
}

int dsSocket::RemoteHost(const QString& host) {
    RemoteHostValue = host;
    return 0;
}

QString dsSocket::RemoteAddress() const {
    return RemoteAddressValue;
}

int dsSocket::RemoteAddress(const QString& address) {
    RemoteAddressValue = address;
    return 0;
}

int dsSocket::RemotePort() const {
    if (Connection && Connected)
        return Connection->peerPort();
    return RemotePortValue;
}

int dsSocket::RemotePort(int port) {
    if (port < 0 || port > 65535)
        return Fail(ErrorOther, QStringLiteral("%1 is not a port number").arg(port));
    RemotePortValue = port;
    return 0;
}

int dsSocket::State() const {
    if (Server && Server->isListening())
        return StateListening;
    // A refusal still to be reported counts as in use although its connection is already gone,
    // which holds back a new attempt until the delay is over.
    if (Connection || RefusalPending)
        return StateInUse;
    return StateClosed;
}

int dsSocket::Action(int action) {
    switch (action) {
    case ActionClose:
        // Comes first, so that events queued before the close are not delivered after it.
        NewGeneration();
        CloseListener();
        // Data already accepted by Send still gets its chance to go out.
        Detach(true);
        return 0;
    case ActionConnect:
        return ConnectTo();
    case ActionListen:
        return Listen();
    default:
        return Fail(ErrorOther, QStringLiteral("%1 is not an action of the socket").arg(action));
    }
}

int dsSocket::Send(const QByteArray& data) {
    if (!Connection || !Connected || Connection->state() != QAbstractSocket::ConnectedState)
        return Fail(ErrorOther, QStringLiteral("There is no open connection to send on"));
    // Tested before the new data is added, so one call may take the queue past the limit. A
    // refused block is not kept: the caller has to send it again, and the note made here lets
    // Drained tell it when.
    if (Connection->bytesToWrite() > SendQueueLimit) {
        SendReadyOwed = true;
        return Fail(ErrorWouldBlock,
                    QStringLiteral("The data cannot be sent now: too much still waits to go out"));
    }
    if (Connection->write(data) != data.size())
        return Fail(ErrorOther, Sentence(Connection->errorString()));
    return 0;
}

int dsSocket::Send(const QString& text) {
    return Send(text.toUtf8());
}

// Takes the whole length, so bytes of 0 inside the data are sent too.
int dsSocket::Send(const std::string& data) {
    return Send(QByteArray(data.data(), static_cast<qsizetype>(data.size())));
}

// Ends at the first NUL; data that may hold one belongs in the overloads that carry a length.
int dsSocket::Send(const char* text) {
    return Send(QByteArray(text));
}

int dsSocket::SocketHandle() const {
    return Connection ? Handle : 0;
}

// Takes over a connection that a listener announced with Accept. The number works once: the entry
// leaves the map, and this object becomes the owner of the socket and its second descriptor.
int dsSocket::SocketHandle(int socketID) {
    if (State() != StateClosed)
        return Fail(ErrorOther, QStringLiteral("The socket is already in use"));
    const auto found = Pending().find(socketID);
    if (found == Pending().end() || !found->second.Socket) {
        // The entry can outlive its socket; then only the descriptor is left to release.
        if (found != Pending().end()) {
            CloseDescriptor(found->second.Duplicate);
            Pending().erase(found);
        }
        return Fail(ErrorOther,
                    QStringLiteral("No connection waits with the number %1").arg(socketID));
    }
    // Copied because erasing the entry ends the life of what found points to.
    const PendingConnection pending = found->second;
    Pending().erase(found);
    NewGeneration();
    Handle = socketID;
    RemoteAddressValue = pending.PeerAddress;
    Attach(pending.Socket, pending.Duplicate);
    // Has to follow Attach, which sets it to false.
    Connected = true;
    // What arrived while the connection waited, and an end that came meanwhile.
    ReadArrived();
    // A disconnected signal sent before Attach was heard by nobody here, so the end has to be
    // handled by hand.
    if (Connection->state() != QAbstractSocket::ConnectedState)
        ConnectionEnded();
    return 0;
}

int dsSocket::LastError() const {
    return LastErrorNumber;
}

QString dsSocket::LastErrorDesc() const {
    return LastErrorText;
}

int dsSocket::Listen() {
    if (State() != StateClosed)
        return Fail(ErrorOther, QStringLiteral("The socket is already in use"));
    // With no bind address set, connections are accepted on all IPv4 addresses of the computer.
    QHostAddress address(QHostAddress::AnyIPv4);
    if (!BindAddressValue.isEmpty()) {
        const auto parsed = DottedAddress(BindAddressValue);
        if (!parsed)
            return Fail(ErrorOther,
                        QStringLiteral("%1 is not a dotted address").arg(BindAddressValue));
        address = *parsed;
    }
    // Reached only after the checks, so a call refused by them leaves the queued events in place.
    NewGeneration();
    // Held locally until listening has succeeded; the error returns below destroy it, and State
    // stays closed.
    auto server = std::make_unique<QTcpServer>();
    if (!server->listen(address, static_cast<quint16>(LocalPortValue))) {
        switch (server->serverError()) {
        case QAbstractSocket::AddressInUseError:
            return Fail(ErrorOther,
                        QStringLiteral("Port %1 is already in use").arg(LocalPortValue));
        case QAbstractSocket::SocketAccessError:
            return Fail(
                ErrorOther,
                QStringLiteral("Port %1 may not be used by this program").arg(LocalPortValue));
        case QAbstractSocket::SocketAddressNotAvailableError:
            return Fail(
                ErrorOther,
                QStringLiteral("%1 is not an address of this computer").arg(Dotted(address)));
        default:
            return Fail(ErrorOther, Sentence(server->errorString()));
        }
    }
    QTcpServer* listener = server.get();
    connect(listener, &QTcpServer::newConnection, this, &dsSocket::TakePendingConnections);
    connect(listener, &QTcpServer::acceptError, this, [this, listener] {
        // The text is taken now, because the server may hold a different error by the time the
        // event runs.
        const QString description = Sentence(listener->errorString());
        Post([this, description] { emit Exception(ErrorOther, description); });
    });
    Server = std::move(server);
    return 0;
}

// Starts an attempt and returns at once: 0 means only that it has begun, and the outcome comes as
// Connect or Exception. A host name, when set, takes precedence over the address.
int dsSocket::ConnectTo() {
    if (State() != StateClosed)
        return Fail(ErrorOther, QStringLiteral("The socket is already in use"));
    if (RemotePortValue < 1)
        return Fail(ErrorOther,
                    QStringLiteral("Port %1 cannot be connected to").arg(RemotePortValue));
    const bool byName = !RemoteHostValue.isEmpty();
    QHostAddress address;
    if (!byName) {
        const auto parsed = DottedAddress(RemoteAddressValue);
        if (!parsed)
            return Fail(ErrorOther,
                        QStringLiteral("\"%1\" is not a dotted address such as 192.168.1.20")
                            .arg(RemoteAddressValue));
        if (parsed->toIPv4Address() == 0)
            return Fail(ErrorOther, QStringLiteral("0.0.0.0 names no computer to connect to"));
        address = *parsed;
    }
    NewGeneration();
    auto* socket = new QTcpSocket(this);
    // Attached before connecting, so that an early error is heard. There is no descriptor to
    // duplicate yet.
    Attach(socket, -1);
    connect(socket, &QAbstractSocket::connected, this, [this, socket] {
        if (socket != Connection)
            return;
        Connected = true;
        // Duplicated while Qt still has the descriptor open; at the end of the connection it would
        // be too late.
        Duplicate = DuplicateDescriptor(socket->socketDescriptor());
        Post([this] { emit Connect(); });
    });
    // ConnectionError measures the minimum delay of a refusal from here.
    ConnectClock.start();
    if (byName)
        socket->connectToHost(RemoteHostValue, static_cast<quint16>(RemotePortValue));
    else
        socket->connectToHost(address, static_cast<quint16>(RemotePortValue));
    return 0;
}

void dsSocket::Attach(QTcpSocket* socket, int duplicate) {
    // Moves the socket away from the listener that accepted it, whose destruction would otherwise
    // delete it as a child.
    socket->setParent(this);
    Connection = socket;
    Duplicate = duplicate;
    Connected = false;
    connect(socket, &QIODevice::readyRead, this, &dsSocket::ReadArrived);
    connect(socket, &QIODevice::bytesWritten, this, &dsSocket::Drained);
    connect(socket, &QAbstractSocket::errorOccurred, this, &dsSocket::ConnectionError);
    connect(socket, &QAbstractSocket::disconnected, this, &dsSocket::ConnectionEnded);
}

// Gives up the connection without raising an event. The members are cleared first, so the object
// is free for a new connection while the old socket winds down. Callers that need the second
// descriptor or unread data have to use them before this call.
void dsSocket::Detach(bool flush) {
    QTcpSocket* socket = Connection;
    Connection = nullptr;
    Connected = false;
    CloseDescriptor(Duplicate);
    if (!socket)
        return;
    socket->disconnect(this);
    if (flush && socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() > 0) {
        // What was queued still goes out, in the background, then the connection closes.
        socket->setParent(nullptr);
        // Having no parent, the socket outlives this object and has to delete itself, either once
        // it is disconnected or when the time limit cuts it.
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(FlushLimitMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        socket->disconnectFromHost();
        return;
    }
    socket->abort();
    // Deleted later, since the call may come from one of the socket's own signals.
    socket->deleteLater();
}

void dsSocket::CloseListener() {
    if (Server) {
        Server->disconnect(this);
        Server->close();
        Server.release()->deleteLater();
    }
    // Connections nobody has taken over end with their listener. Those already taken have left the
    // map and go on.
    for (auto it = Pending().begin(); it != Pending().end();) {
        if (it->second.Listener != this) {
            ++it;
            continue;
        }
        if (it->second.Socket) {
            it->second.Socket->abort();
            it->second.Socket->deleteLater();
        }
        CloseDescriptor(it->second.Duplicate);
        it = Pending().erase(it);
    }
}

void dsSocket::TakePendingConnections() {
    // Takes everything that waits, since several connections may have arrived by now.
    while (Server && Server->hasPendingConnections()) {
        QTcpSocket* socket = Server->nextPendingConnection();
        if (!socket)
            break;
        // Moved from the server to this object, which keeps it until it is taken over.
        socket->setParent(this);
        // The map holds the connections of other listeners too, so only this one's are counted:
        // with 16 waiting, the next is cut off.
        const auto waiting =
            std::count_if(Pending().begin(), Pending().end(),
                          [this](const auto& entry) { return entry.second.Listener == this; });
        if (waiting >= MaxWaiting) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        const int id = NextSocketID();
        Pending()[id] = {this, socket, DuplicateDescriptor(socket->socketDescriptor()),
                         Dotted(socket->peerAddress())};
        // Carries the number, not the socket, because the entry may be gone when the event runs.
        // The remote address is set just before Accept, so that with several arrivals each handler
        // call sees the right one.
        Post([this, id] {
            const auto found = Pending().find(id);
            if (found == Pending().end())
                return;
            RemoteAddressValue = found->second.PeerAddress;
            emit Accept(id);
        });
    }
}

// Empties the socket at once and queues the bytes as one Receive. TCP keeps no message bounds, so
// a block may hold part of a sent message or several.
void dsSocket::ReadArrived() {
    if (!Connection)
        return;
    const QByteArray data = Connection->readAll();
    if (!data.isEmpty())
        Post([this, data] { emit Receive(data); });
}

// Sorts an error by whether the connection was ever made: before that it ends the attempt,
// afterwards it is either the peer's closing or a fault on an open connection.
void dsSocket::ConnectionError() {
    QTcpSocket* socket = Connection;
    if (!socket)
        return;
    const auto error = socket->error();
    if (!Connected) {
        if (error == QAbstractSocket::ConnectionRefusedError) {
            // Reported no sooner than a second after the request, so that a caller that asks
            // again at once does not spin.
            Detach(false);
            // Detach has dropped the connection, so this flag alone keeps the socket in use until
            // the event is out.
            RefusalPending = true;
            // Negative when the refusal itself took longer than the delay; it is then raised to 0
            // and reported without further waiting.
            const auto remaining = RefusedDelayMs - ConnectClock.elapsed();
            Post(
                [this] {
                    // Cleared before the signal, so that the handler can connect again straight
                    // away.
                    RefusalPending = false;
                    emit Exception(ErrorRefused,
                                   QStringLiteral("The connection was refused: nobody waits for "
                                                  "players at that address and port"));
                },
                static_cast<int>(std::max<qint64>(remaining, 0)));
            return;
        }
        QString description;
        switch (error) {
        case QAbstractSocket::HostNotFoundError:
            description = QStringLiteral("The computer %1 could not be found").arg(RemoteHostValue);
            break;
        case QAbstractSocket::SocketTimeoutError:
            description = QStringLiteral("The other computer did not answer");
            break;
        default:
            description = Sentence(socket->errorString());
            break;
        }
        Detach(false);
        Post([this, description] { emit Exception(ErrorOther, description); });
        return;
    }
    if (error == QAbstractSocket::RemoteHostClosedError) {
        ConnectionEnded();
        return;
    }
    const QString description = Sentence(socket->errorString());
    // If the error has ended the connection, the last data is queued first and the socket
    // released; the Exception then stands in place of a Close. Otherwise the connection stays
    // open.
    if (socket->state() != QAbstractSocket::ConnectedState) {
        ReadArrived();
        Detach(false);
    }
    Post([this, description] { emit Exception(ErrorOther, description); });
}

void dsSocket::ConnectionEnded() {
    // An end can be reported by both the error and the disconnected signal. The first call
    // detaches, and a second one returns here, so only one event is raised.
    if (!Connection || !Connected)
        return;
    // The order matters: the remaining data is queued ahead of the closing event, and the reset is
    // looked up before Detach closes the descriptor it needs.
    ReadArrived();
    const bool reset = WasReset(Duplicate);
    Detach(false);
    if (reset)
        Post([this] {
            emit Exception(ErrorReset,
                           QStringLiteral("The connection was reset by the other computer"));
        });
    else
        Post([this] { emit Close(); });
}

void dsSocket::Drained() {
    // Waits until the queue is empty, not merely below the limit, and reports only if a Send was
    // turned away; clearing the flag makes it one SendReady however many were.
    if (SendReadyOwed && Connection && Connection->bytesToWrite() == 0) {
        SendReadyOwed = false;
        Post([this] { emit SendReady(); });
    }
}
