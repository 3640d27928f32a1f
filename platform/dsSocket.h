#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <string>

class QTcpServer;
class QTcpSocket;

// A TCP socket control: one object either listens for players or carries one connection.
// Properties are set before an Action. Every member that can fail returns 0 or the failure
// number and keeps the failure's description in LastErrorDesc.
//
// Events are posted and run from the event loop, never inside Qt's own signal: what arrives is
// read at once and posted as Receive, so a handler may run a nested event loop (a modal window)
// and further events of the same socket arrive inside it. Events still waiting when the socket
// is closed, reconnected or handed a new connection are dropped.
class dsSocket : public QObject {
    Q_OBJECT

public:
    // Failure numbers and ErrorCode values.
    static constexpr int ErrorOther = 20000;
    static constexpr int ErrorWouldBlock = 21035;
    static constexpr int ErrorReset = 21054;
    static constexpr int ErrorRefused = 21061;

    // Values of State.
    static constexpr int StateClosed = 0;
    static constexpr int StateListening = 1;
    static constexpr int StateInUse = 2;

    // Values of Action.
    static constexpr int ActionClose = 1;
    static constexpr int ActionConnect = 2;
    static constexpr int ActionListen = 3;

    // Send takes nothing while more than this many bytes wait to go out.
    static constexpr qint64 SendQueueLimit = 64 * 1024;
    // A refused connection is reported no sooner than this after the connect request.
    static constexpr int RefusedDelayMs = 1000;

    explicit dsSocket(QObject* parent = nullptr);
    ~dsSocket() override;

    // The port to listen on (zero lets the system choose one); while listening or connected, the
    // port in use.
    int LocalPort() const;
    int LocalPort(int port);
    // The address to listen on, "0.0.0.0" for all. Read without having been set: this machine's
    // first address that is not its loopback, or "0.0.0.0" (a failure) when it has none.
    QString BindAddress();
    int BindAddress(const QString& address);
    // A host name to connect to; when empty, RemoteAddress is used.
    QString RemoteHost() const;
    int RemoteHost(const QString& host);
    // The dotted address to connect to. On a listener, set when Accept is raised to the address
    // of the peer it names, and kept after the listener closes.
    QString RemoteAddress() const;
    int RemoteAddress(const QString& address);
    int RemotePort() const;
    int RemotePort(int port);
    // StateClosed, StateListening or StateInUse (connecting or connected).
    int State() const;
    // ActionClose, ActionConnect (ends later in Connect or Exception) or ActionListen (a peer
    // later raises Accept).
    int Action(int action);
    // Queues the bytes for sending; text goes as UTF-8. ErrorWouldBlock when too much is still
    // queued: then nothing is queued, and SendReady follows once the queue has drained.
    int Send(const QByteArray& data);
    int Send(const QString& text);
    int Send(const std::string& data);
    int Send(const char* text);
    // The connection this socket carries: set to the SocketID of a listener's Accept to take
    // that connection over.
    int SocketHandle() const;
    int SocketHandle(int socketID);

    // The number and description of this socket's last failure.
    int LastError() const;
    QString LastErrorDesc() const;

signals:
    // On a listener: a peer is waiting; SocketHandle takes it over.
    void Accept(int SocketID);
    // The outgoing connection is up.
    void Connect();
    // Bytes that arrived, in order; a chunk may hold part of a message or several.
    void Receive(const QByteArray& ReceiveData);
    // Data can be taken again after ErrorWouldBlock.
    void SendReady();
    // The peer closed the connection in order. Not raised after a reset or our own close.
    void Close();
    // ErrorRefused, ErrorReset or ErrorOther, with a readable sentence (no final full stop: the
    // callers add their own punctuation).
    void Exception(int ErrorCode, const QString& ErrorDesc);

private:
    int Fail(int code, const QString& description);
    void Post(std::function<void()> event, int delayMs = 0);
    void NewGeneration();
    void Attach(QTcpSocket* socket, int duplicate);
    void Detach(bool flush);
    void CloseListener();
    void TakePendingConnections();
    void ReadArrived();
    void ConnectionError();
    void ConnectionEnded();
    void Drained();
    int Listen();
    int ConnectTo();

    QString BindAddressValue;
    QString RemoteHostValue;
    QString RemoteAddressValue;
    int LocalPortValue = 0;
    int RemotePortValue = 0;
    int Handle = 0;
    int LastErrorNumber = 0;
    QString LastErrorText;

    std::unique_ptr<QTcpServer> Server;
    QPointer<QTcpSocket> Connection;
    // A second descriptor of the connection's socket: Qt closes its own when it reads the end,
    // and only the socket's state afterwards tells an orderly close from a reset.
    int Duplicate = -1;
    bool Connected = false;
    bool RefusalPending = false;
    bool SendReadyOwed = false;
    QElapsedTimer ConnectClock;
    quint64 Generation = 0;
};
