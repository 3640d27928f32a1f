#pragma once

#include "NetMessage.h"
#include "NetReceiverState.h"

#include <cstddef>
#include <optional>
#include <string_view>

// The scan of one Receive event over the shared RecvBuffer:
//
//     NetReceiver receiver(decl);
//     receiver.Append(bytes);
//     while (auto message = receiver.Next())
//         ...carry out *message...
//
// Next hands out one complete message at a time, already taken out of RecvBuffer, so that a
// Receive that runs nested inside its carrying out never sees it again. Each call scans the live
// buffer afresh (as if it had just arrived), so whatever a nested Receive added meanwhile is
// found. Text that ends with a line feed and belongs to no message comes out as chat; text that
// stands in front of a message is chat up to its last line feed, and the unfinished rest goes
// with the message. Before the peer is verified only the identification is looked for.
class NetReceiver {
public:
    // RecvBuffer never holds more than this after a scan: text without a line feed beyond it is
    // handed out as DroppedText. Far above any message or chat line a person would send.
    static constexpr std::size_t RecvLimit = 256 * 1024;

    // limit takes RecvLimit's place; every receiver of one state must use the same. Any limit
    // well above the longest message behaves alike: the fuzzer uses a small one, so that text
    // that reaches it costs little.
    explicit NetReceiver(NetReceiverState& state, std::size_t limit = RecvLimit)
        : State(state), Limit(limit) {}
    ~NetReceiver() { EndCarryOut(); }
    NetReceiver(const NetReceiver&) = delete;
    NetReceiver& operator=(const NetReceiver&) = delete;

    // The bytes of one Receive event go to the end of RecvBuffer.
    void Append(std::string_view receiveData);

    // The next thing to carry out, or nothing once the scan has reached the end of what has
    // arrived (or ended at a wrong identification). A RestartMessage keeps RestartMsgState at 99
    // until the next call, or until this receiver ends.
    std::optional<NetMessage> Next();

private:
    std::optional<NetMessage> Scan();
    std::optional<NetMessage> Complete(NetKind kind, std::size_t firstMarker, std::size_t end,
                                       std::size_t body);
    NetMessage TakeText(NetKind kind, std::size_t length);
    void Publish();
    void EndCarryOut();

    NetReceiverState& State;
    const std::size_t Limit;
    bool Ended = false;
    bool CarryingOutRestart = false;
};
