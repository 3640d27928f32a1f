// A move across loopback: from the moment the mover's board is turned into its BoardMessage and
// sent to the moment the peer has scanned it out of its receive buffer and holds it on its
// Board. The blink that follows on the peer's screen is not counted.
#include "NetProtocol.h"
#include "NetReceiver.h"
#include "NetReceiverState.h"
#include "PieceStart.h"
#include "QtBenchmarkMain.h"
#include "dsSocket.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

class Peer : public BoardState, public NetReceiverState {};

void BM_MoveAcrossLoopback(benchmark::State& state) {
    dsSocket listener;
    dsSocket server;
    dsSocket client;
    listener.LocalPort(0);
    if (listener.Action(dsSocket::ActionListen) != 0) {
        state.SkipWithError("the listener could not listen");
        return;
    }
    QObject::connect(&listener, &dsSocket::Accept,
                     [&](int socketID) { server.SocketHandle(socketID); });
    client.RemoteAddress(QStringLiteral("127.0.0.1"));
    client.RemotePort(listener.LocalPort());
    bool connected = false;
    QObject::connect(&client, &dsSocket::Connect, [&] { connected = true; });
    client.Action(dsSocket::ActionConnect);
    if (!QtBenchmark::RunEventsUntil(
            [&] { return connected && server.State() == dsSocket::StateInUse; })) {
        state.SkipWithError("the client did not connect to the listener");
        return;
    }

    Peer mover;
    PieceStart(mover);
    Peer receiver;
    PieceStart(receiver);
    receiver.ResetReceiver(FlagTrue);
    bool arrived = false;
    QObject::connect(&server, &dsSocket::Receive, [&](const QByteArray& data) {
        NetReceiver scan(receiver);
        scan.Append(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
        while (auto message = scan.Next())
            if (message->Kind == NetKind::BoardMessage) {
                ApplyBoardCells(message->Cells, receiver);
                arrived = true;
            }
    });

    bool forward = true;
    for (auto _ : state) {
        // A pawn goes forward and back, so every board differs from the one before.
        mover.Board(5, 7) = forward ? NoPiece : PieceCode(-Pawn);
        mover.Board(5, 5) = forward ? PieceCode(-Pawn) : NoPiece;
        forward = !forward;
        arrived = false;
        QElapsedTimer clock;
        clock.start();
        const std::optional<std::string> message = BoardMessage(mover.Board);
        if (client.Send(*message) != 0) {
            state.SkipWithError("the mover could not send its board");
            break;
        }
        if (!QtBenchmark::RunEventsUntil([&] { return arrived; })) {
            state.SkipWithError("the peer did not receive the board");
            break;
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        if (receiver.Board(5, 5) != mover.Board(5, 5)) {
            state.SkipWithError("the peer's board does not hold the move");
            break;
        }
    }
}
BENCHMARK(BM_MoveAcrossLoopback)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char* argv[]) {
    return QtBenchmarkMain<QCoreApplication>(argc, argv);
}
