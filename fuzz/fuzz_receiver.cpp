// Feeds arbitrary chunks to the network receiver, some of them nested inside the carrying out of
// a message, and checks what it hands out: boards only with piece codes, chat only as whole
// lines, RestartMsgState at 99 exactly while a restart is carried out, a bounded buffer, and the
// same outcome whether or not the scanner goes on from where its last scan stopped.

#include "NetProtocol.h"
#include "NetReceiver.h"
#include "PieceStart.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// The receiver's limit here: twice the longest message a peer sends (a loaded game with every
// cell negative and the widest clocks, under 250 bytes), and small enough that a flood past it
// is cheap to scan twice.
constexpr std::size_t Limit = 512;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// Texts can be as long as a flood; the log keeps their length and hash.
std::string Digest(const std::string& text) {
    return std::to_string(text.size()) + "#" + std::to_string(std::hash<std::string>()(text));
}

struct Driver {
    Driver(const std::uint8_t* data, std::size_t size, bool rescan)
        : Data(data), Size(size), Rescan(rescan) {}

    const std::uint8_t* Data;
    std::size_t Size;
    bool Rescan;
    std::size_t Position = 1;
    NetReceiverState State;
    BoardState Board;
    std::string Log;
    int RestartsOpen = 0;

    bool More() const { return Position < Size; }
    bool NextIsNested() const { return More() && (Data[Position] & 0x80) != 0; }

    // One record: a header byte (length in its low six bits; bit 6 adds a flood of the last
    // byte, past the buffer's limit) and the bytes.
    std::string TakeChunk() {
        const std::uint8_t header = Data[Position++];
        const std::size_t length = std::min<std::size_t>(header & 0x3f, Size - Position);
        std::string bytes(reinterpret_cast<const char*>(Data + Position), length);
        Position += length;
        if ((header & 0x40) && !bytes.empty())
            bytes.append(Limit + 1, bytes.back());
        return bytes;
    }

    void CheckCells(const BoardGrid& cells) {
        for (int column = 0; column < BoardGrid::Columns; ++column)
            for (int row = 0; row < BoardGrid::Rows; ++row) {
                const PieceCode code = cells(column, row);
                const bool square = column >= 1 && column <= 12 && row >= 1 && row <= 8;
                Require(square ? code >= -Pawn && code <= Pawn : code == NoPiece);
            }
    }

    void Receive(const std::string& chunk, int depth) {
        NetReceiver receiver(State, Limit);
        receiver.Append(chunk);
        bool wrong = false;
        for (;;) {
            if (Rescan)
                State.RescanFromStart();
            auto message = receiver.Next();
            if (!message)
                break;
            Require((State.RestartMsgState == NetReceiverState::MsgPaired) ==
                    (message->Kind == NetKind::RestartMessage || RestartsOpen > 0));
            Log += std::to_string(depth) + ":" + std::to_string(int(message->Kind)) + ":";
            switch (message->Kind) {
            case NetKind::BoardMessage:
                CheckCells(message->Cells);
                ApplyBoardCells(message->Cells, Board);
                Log += *BoardCells(message->Cells);
                break;
            case NetKind::LoadedGameMessage:
                CheckCells(message->Cells);
                Require(message->Turn == Red || message->Turn == Blue);
                ApplyLoadedGame(*message, Board);
                Log += *BoardCells(message->Cells) + std::to_string(message->RedSeconds) + "," +
                       std::to_string(message->BlueSeconds);
                break;
            case NetKind::ChatMessage:
                Require(!message->Text.empty() && message->Text.back() == '\n');
                Log += Digest(message->Text);
                break;
            case NetKind::DroppedText:
                Require(message->Text.size() > Limit &&
                        message->Text.find('\n') == std::string::npos);
                Log += std::to_string(message->Text.size());
                break;
            case NetKind::RefusedMessage:
            case NetKind::WrongIdentification:
                Log += message->Text;
                break;
            case NetKind::RestartMessage:
                break;
            }
            Log += "\n";
            const bool restart = message->Kind == NetKind::RestartMessage;
            RestartsOpen += restart;
            // More arrives while this message is carried out (a modal notice is up).
            while (depth < 3 && NextIsNested())
                Receive(TakeChunk(), depth + 1);
            if (restart)
                Require(State.RestartMsgState == NetReceiverState::MsgPaired);
            RestartsOpen -= restart;
            if (message->Kind == NetKind::WrongIdentification) {
                // The game closes the connection and empties the buffer.
                wrong = true;
                State.ResetReceiver(FlagFalse);
            }
        }
        if (!wrong)
            Require(State.RecvBuffer.size() <= Limit);
        if (RestartsOpen == 0)
            Require(State.RestartMsgState != NetReceiverState::MsgPaired);
    }

    void Run() {
        State.PeerVerified = (Data[0] & 1) ? FlagTrue : FlagFalse;
        PieceStart(Board);
        while (More())
            Receive(TakeChunk(), 0);
        Log += "rest:" + Digest(State.RecvBuffer);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    Driver resumed(data, size, false);
    resumed.Run();
    Driver rescanned(data, size, true);
    rescanned.Run();
    Require(resumed.Log == rescanned.Log);
    Require(resumed.Board.Board == rescanned.Board.Board);
    return 0;
}
