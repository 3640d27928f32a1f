#pragma once

#include "PieceCode.h"

#include <cstddef>
#include <cstdint>
#include <string>

class NetReceiver;

// The receiving half of the game connection's shared state. The game's Declarations extends it,
// so these variables keep their own names there; NetReceiver reads and writes them.
class NetReceiverState {
public:
    // A marker state's value once both marker characters have been seen in a row.
    static constexpr std::int64_t MsgPaired = 99;

    // Bytes received on the game connection and not yet consumed, as they arrived (UTF-8). Only
    // NetReceiver::Append adds to it; clearing it (or ResetReceiver) is always safe.
    std::string RecvBuffer;
    // -1 once the peer's identification was accepted; the connecting side sets it at once.
    Flag PeerVerified = 0;
    // Position (from 1) in RecvBuffer of the last code 5 seen before identification; 0 = none.
    std::int64_t IdentStart = 0;
    // Progress of the marker pairs 1-2, 3-4 and 7-8: 0 = nothing seen; -p = the first marker
    // character stands at position p (negative, so that no position can be taken for 99);
    // MsgPaired = both seen in a row. RestartMsgState reads MsgPaired exactly while a received
    // restart is carried out, also while the scans of Receive events nested inside it run.
    std::int64_t BoardMsgState = 0;
    std::int64_t RestartMsgState = 0;
    std::int64_t LoadMsgState = 0;

    // A new connection starts with an empty buffer and nothing seen.
    void ResetReceiver(Flag peerVerified) {
        RecvBuffer.clear();
        PeerVerified = peerVerified;
        IdentStart = 0;
        BoardMsgState = 0;
        LoadMsgState = 0;
        RestartMsgState = RestartsCarriedOut > 0 ? MsgPaired : 0;
        Mark = {};
    }

    // Forgets where the last scan stopped, so that the next one reads the whole buffer again.
    // The outcome is the same, only slower; the fuzzer compares the two.
    void RescanFromStart() { Mark.Valid = false; }

private:
    friend class NetReceiver;

    // Where the last scan that completed nothing stopped, with the scan's own state there, so
    // that the next Receive goes on from that point instead of reading the whole buffer again:
    // a peer that trickles bytes one by one would otherwise cost time that grows with the square
    // of the buffer. It is trusted only while the variables it copies are unchanged.
    struct ScanMark {
        bool Valid = false;
        std::size_t Length = 0;
        Flag PeerVerified = 0;
        std::int64_t IdentStart = 0;
        std::int64_t Board = 0;
        std::int64_t Restart = 0;
        std::int64_t Load = 0;
        // Index of the first character after the last pair 1-2 and the last pair 7-8.
        std::size_t BoardBody = 0;
        std::size_t LoadBody = 0;
    };

    ScanMark Mark;
    // Received restarts handed out and not yet carried out to their end.
    int RestartsCarriedOut = 0;
};
