/*
 * Runs a private pulseaudio process through QProcess. Start points the process at a temporary
 * folder, launches it and then polls its socket until a connection succeeds, leaving the reason in
 * Why when it returns false. Address and Monitor are built from the same folder and sink name that
 * go into the command line, so they hold before the server runs and across restarts. Kill is
 * shared by Start and the destructor, while Freeze and Thaw work on the running process by signal.
 */
#include "SoundServer.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <csignal>

namespace {

const QString SinkName = QStringLiteral("orvik_test");

} // namespace

SoundServer::SoundServer() {
    // The server logs to stderr, and readAll() in Start reads standard output. Merging the two is
    // what brings the server's own messages into Why.
    Server.setProcessChannelMode(QProcess::MergedChannels);
}

SoundServer::~SoundServer() {
    // Runs before the members are destroyed, so the server is ended before Folder removes the
    // directory it works in.
    Kill();
}

QString SoundServer::Address() const {
    return QStringLiteral("unix:") + Folder.filePath(QStringLiteral("native"));
}

QString SoundServer::Monitor() {
    // PulseAudio names a sink's monitor source after the sink, here orvik_test.monitor.
    return SinkName + QStringLiteral(".monitor");
}

bool SoundServer::Start() {
    // Two servers cannot share the one socket path, so an earlier one goes first.
    Kill();
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (program.isEmpty()) {
        Why = QStringLiteral("pulseaudio is not installed (Debian's pulseaudio package)");
        return false;
    }
    if (!Folder.isValid()) {
        Why = QStringLiteral("no temporary folder for the server");
        return false;
    }
    // Everything the server reads or writes lies in its folder, so that servers of tests that
    // run side by side, and a desktop's own server, never meet.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Inherited values of these could lead to the desktop's own server, devices or display.
    for (const char* name : {"PULSE_SERVER", "PULSE_SINK", "PULSE_SOURCE", "DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), Folder.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Folder.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       Folder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"),
                       Folder.filePath(QStringLiteral("run")));
    environment.insert(QStringLiteral("PULSE_STATE_PATH"),
                       Folder.filePath(QStringLiteral("state")));
    Server.setProcessEnvironment(environment);
    const QString sink = QStringLiteral("module-null-sink sink_name=%1 format=s16le rate=%2 "
                                        "channels=1 channel_map=mono norewinds=1")
                             .arg(SinkName)
                             .arg(SampleRate);
    // With auth-anonymous=1 a client needs no cookie from the server's HOME. The socket path must
    // stay the one that Address() gives and the probe below uses.
    const QString socket = QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1")
                               .arg(Folder.filePath(QStringLiteral("native")));
    // As root (so CI runs) the server warns that it is meant for a user session, and runs.
    Server.start(program,
                 {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                  QStringLiteral("--use-pid-file=no"), QStringLiteral("--system=no"),
                  QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--realtime=no"),
                  QStringLiteral("--high-priority=no"), QStringLiteral("--log-target=stderr"),
                  QStringLiteral("-L"), sink, QStringLiteral("-L"), socket});
    // This only tells that the process was launched. Its socket appears later, hence the polling
    // below.
    if (!Server.waitForStarted(10000)) {
        Why = QStringLiteral("pulseaudio did not start: ") + Server.errorString();
        return false;
    }
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        if (Server.state() != QProcess::Running) {
            Why = QStringLiteral("pulseaudio ended at once: ") +
                  QString::fromLocal8Bit(Server.readAll());
            return false;
        }
        // Each round takes a new socket, closed again at the end of the round. The short sleep
        // keeps quick refusals from turning the loop into a busy one.
        QLocalSocket probe;
        probe.connectToServer(Folder.filePath(QStringLiteral("native")));
        if (probe.waitForConnected(100))
            return true;
        QThread::msleep(20);
    }
    Why = QStringLiteral("pulseaudio took no connection within 15 s: ") +
          QString::fromLocal8Bit(Server.readAll());
    // A server that runs but never listens is not left behind after a failed Start.
    Kill();
    return false;
}

void SoundServer::Kill() {
    if (Server.state() == QProcess::NotRunning)
        return;
    Thaw();
    Server.kill();
    // The wait also brings the state back to NotRunning, without which QProcess would refuse the
    // next start.
    Server.waitForFinished(10000);
}

void SoundServer::Freeze() {
    // The check on the state matters: without a process processId() is 0, and kill(0, ...) would
    // signal the test's whole process group. While the server is stopped, the system still queues
    // connections on its listening socket.
    if (Server.state() == QProcess::Running)
        ::kill(static_cast<pid_t>(Server.processId()), SIGSTOP);
}

void SoundServer::Thaw() {
    if (Server.state() == QProcess::Running)
        ::kill(static_cast<pid_t>(Server.processId()), SIGCONT);
}
