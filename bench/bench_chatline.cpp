// One long chat line in the connection log of a shown main window:
//  - received from a peer over loopback, as large as the receiver takes without a line end:
//    from the moment the peer sends it to the moment the receiving program handles events
//    again, with the line logged and the log box drawn; a line without a blank, and two other
//    texts of that size that are costly to lay out;
//  - sent by the player after pasting it into the chat box, which keeps what a line box holds
//    (32767 characters): from Enter to the moment the program handles events again, with the
//    "Snd: " line logged and drawn.
#include "Declarations.h"
#include "FreePort.h"
#include "NetReceiver.h"
#include "QtBenchmarkMain.h"
#include "dsSocket.h"
#include "frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

// A shown main window connected to a peer written here; the window is the connecting side, so
// it takes the peer's text without an identification.
class ConnectedWindow {
public:
    ConnectedWindow() {
        Decl.TwipsX = 15;
        Decl.TwipsY = 15;
        Decl.WindowXPos = -1;
        Decl.WindowYPos = -1;
        Decl.PieceType = 1;
        Decl.BoardType = 1;
        Decl.Port = FreePort();
        Window = std::make_unique<Orvik::frmMain>(Decl);
        if (Window->Form_Load() != 0)
            std::abort();
        Window->show();

        Listener.LocalPort(Decl.Port);
        Listening = Listener.Action(dsSocket::ActionListen) == 0;
        QObject::connect(&Listener, &dsSocket::Accept,
                         [this](int socketID) { Peer.SocketHandle(socketID); });
        QObject::connect(&Peer, &dsSocket::Receive,
                         [this](const QByteArray& data) { PeerReceived += data.size(); });
        // Counted after the window's own handler has taken the same bytes.
        QObject::connect(Window->Socket2, &dsSocket::Receive,
                         [this](const QByteArray& data) { WindowReceived += data.size(); });
    }

    // Connects the window to the peer. Where that fails, the benchmark is ended with what went
    // wrong and false is returned.
    bool Connect(benchmark::State& state) {
        if (!Listening) {
            state.SkipWithError("the peer could not listen on its port");
            return false;
        }
        Window->txtIPaddress->setText(QStringLiteral("127.0.0.1"));
        Window->Connect();
        if (!QtBenchmark::RunEventsUntil([this] {
                return Decl.NetGame == FlagTrue && Peer.State() == dsSocket::StateInUse;
            })) {
            state.SkipWithError("the window did not connect to the peer");
            return false;
        }
        return true;
    }

    // Back to an empty log, as after the 50th text, so that every line lands in the same box.
    void EmptyLog() {
        Window->textInfo->clear();
        Decl.InfoLines = 0;
        QCoreApplication::processEvents();
    }

    // Runs the program's events until one more text stands in the log, and once more for the
    // drawing that the text asked for. False when no text came in time.
    bool WaitForLogText(std::int16_t before) {
        return UntilDrawn([&] { return Decl.InfoLines != before; });
    }
    // The same, until the window has taken all it was sent.
    bool WaitForReceived(qint64 expected) {
        return UntilDrawn([&] { return WindowReceived >= expected; });
    }

    Orvik::Declarations Decl;
    std::unique_ptr<Orvik::frmMain> Window;
    dsSocket Listener;
    dsSocket Peer;
    qint64 PeerReceived = 0;
    qint64 WindowReceived = 0;

private:
    template <typename Done> static bool UntilDrawn(Done done) {
        if (!QtBenchmark::RunEventsUntil(done))
            return false;
        QCoreApplication::processEvents();
        return true;
    }

    bool Listening = false;
};

// The largest line that the receiver takes without a line end, in RecvLimit bytes with its CRLF.
const std::string& LongLine() {
    static const std::string line = std::string(NetReceiver::RecvLimit - 2, 'x') + "\r\n";
    return line;
}

// Received texts of RecvLimit bytes that cost the log box most: the line without a blank, one
// character with every accent stacked on it, and nothing but line ends.
std::string ReceivedText(std::int64_t kind) {
    switch (kind) {
    case 1: {
        std::string text = "a";
        while (text.size() + 2 + 2 <= NetReceiver::RecvLimit)
            text += "\xcc\x81";
        return text + "\r\n";
    }
    case 2: {
        std::string text;
        while (text.size() + 2 <= NetReceiver::RecvLimit)
            text += "\r\n";
        return text;
    }
    default:
        return LongLine();
    }
}

void BM_LongChatLineReceived(benchmark::State& state) {
    static const char* const labels[] = {"no blank", "stacked accents", "line ends"};
    state.SetLabel(labels[state.range(0)]);
    const std::string text = ReceivedText(state.range(0));
    ConnectedWindow program;
    if (!program.Connect(state))
        return;
    for (auto _ : state) {
        program.EmptyLog();
        const qint64 expected = program.WindowReceived + static_cast<qint64>(text.size());
        QElapsedTimer clock;
        clock.start();
        if (program.Peer.Send(text) != 0) {
            state.SkipWithError("the peer could not send the text");
            break;
        }
        if (!program.WaitForReceived(expected)) {
            state.SkipWithError("the window did not receive the whole text");
            break;
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        if (!program.Window->textInfo->toPlainText().startsWith(QStringLiteral("Rec: "))) {
            state.SkipWithError("the text was not logged as received chat");
            break;
        }
    }
}
BENCHMARK(BM_LongChatLineReceived)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_LongChatLineSent(benchmark::State& state) {
    ConnectedWindow program;
    if (!program.Connect(state))
        return;
    const QString pasted = QString::fromStdString(LongLine().substr(0, LongLine().size() - 2));
    for (auto _ : state) {
        program.EmptyLog();
        program.Window->txtChat->setText(pasted);
        const qint64 expected =
            program.PeerReceived + program.Window->txtChat->text().toUtf8().size() + 2;
        const std::int16_t before = program.Decl.InfoLines;
        QElapsedTimer clock;
        clock.start();
        int key = '\r';
        program.Window->txtChat_KeyPress(key);
        if (!program.WaitForLogText(before)) {
            state.SkipWithError("the line sent was not logged");
            break;
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        if (!program.Window->textInfo->toPlainText().startsWith(QStringLiteral("Snd: xxx"))) {
            state.SkipWithError("the line was not logged as sent chat");
            break;
        }
        // The peer takes the whole line before the next one goes.
        if (!QtBenchmark::RunEventsUntil([&] { return program.PeerReceived >= expected; })) {
            state.SkipWithError("the peer did not receive the whole line");
            break;
        }
    }
}
BENCHMARK(BM_LongChatLineSent)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[]) {
    return QtBenchmarkMain<QApplication>(argc, argv);
}
