#include "NetReceiver.h"

#include "NetProtocol.h"

namespace {

constexpr std::int64_t MsgPaired = NetReceiverState::MsgPaired;

// One step of a marker pair's state at position p (from 1) holding c. The second character
// counts only right after the first, never on its own at the start of a scan.
bool PairStep(std::int64_t& state, char c, char first, char second, std::int64_t p) {
    if (c == first) {
        state = -p;
        return false;
    }
    if (c == second && state < 0 && -state + 1 == p) {
        state = MsgPaired;
        return true;
    }
    if (state != MsgPaired)
        state = 0;
    return false;
}

} // namespace

void NetReceiver::Append(std::string_view receiveData) {
    // Someone emptied the buffer since the last scan: what it remembers no longer applies.
    if (State.Mark.Length > State.RecvBuffer.size())
        State.Mark.Valid = false;
    State.RecvBuffer.append(receiveData);
}

std::optional<NetMessage> NetReceiver::Next() {
    EndCarryOut();
    if (Ended)
        return std::nullopt;
    auto message = Scan();
    if (!message)
        Publish();
    return message;
}

std::optional<NetMessage> NetReceiver::Scan() {
    auto& buffer = State.RecvBuffer;
    auto& mark = State.Mark;
    const bool resume = mark.Valid && mark.Length <= buffer.size() &&
                        mark.PeerVerified == State.PeerVerified &&
                        mark.IdentStart == State.IdentStart;
    // A scan from the start finds the last code 5 again; a position kept from an earlier scan
    // would make a code 6 in front of it count.
    if (!resume) {
        mark = {};
        State.IdentStart = 0;
    }

    std::size_t j = mark.Length;
    while (j < buffer.size()) {
        const char c = buffer[j];
        const auto p = static_cast<std::int64_t>(j) + 1;
        if (State.PeerVerified == FlagFalse) {
            if (c == '\x05') {
                State.IdentStart = p;
            } else if (c == '\x06' && State.IdentStart > 0) {
                const auto start = static_cast<std::size_t>(State.IdentStart);
                const std::string_view ident =
                    start <= buffer.size() ? std::string_view(buffer).substr(start, 5) : "";
                if (ident != IdentText) {
                    NetMessage wrong;
                    wrong.Kind = NetKind::WrongIdentification;
                    wrong.Text = ident;
                    mark = {};
                    Ended = true;
                    Publish();
                    return wrong;
                }
                State.PeerVerified = FlagTrue;
                State.IdentStart = 0;
                buffer.erase(0, j + 1);
                mark = {};
                j = 0;
                continue;
            }
        } else if (State.PeerVerified == FlagTrue) {
            PairStep(mark.Restart, c, '\x03', '\x04', p);
            if (mark.Restart == MsgPaired)
                return Complete(NetKind::RestartMessage, j - 1, j, j + 1);
            if (PairStep(mark.Board, c, '\x01', '\x02', p))
                mark.BoardBody = j + 1;
            if (c == '\n' && mark.Board == MsgPaired)
                return Complete(NetKind::BoardMessage, mark.BoardBody - 2, j, mark.BoardBody);
            if (PairStep(mark.Load, c, '\x07', '\x08', p))
                mark.LoadBody = j + 1;
            if (c == '\n' && mark.Load == MsgPaired)
                return Complete(NetKind::LoadedGameMessage, mark.LoadBody - 2, j, mark.LoadBody);
        }
        ++j;
    }
    mark.Valid = true;
    mark.Length = buffer.size();
    mark.PeerVerified = State.PeerVerified;
    mark.IdentStart = State.IdentStart;

    // Text that ends a line and belongs to no message is chat, also from a peer that has not
    // identified itself yet. The position of a code 5 goes with the text.
    if (!buffer.empty() && buffer.back() == '\n' && mark.Board == 0 && mark.Restart == 0 &&
        mark.Load == 0) {
        State.IdentStart = 0;
        return TakeText(NetKind::ChatMessage, buffer.size());
    }
    if (buffer.size() > Limit) {
        const auto lastLine = buffer.rfind('\n');
        if (lastLine == std::string::npos) {
            State.IdentStart = 0;
            return TakeText(NetKind::DroppedText, buffer.size());
        }
        const auto length = static_cast<std::int64_t>(lastLine) + 1;
        State.IdentStart = State.IdentStart > length ? State.IdentStart - length : 0;
        return TakeText(NetKind::ChatMessage, lastLine + 1);
    }
    return std::nullopt;
}

std::optional<NetMessage> NetReceiver::Complete(NetKind kind, std::size_t firstMarker,
                                                std::size_t end, std::size_t body) {
    auto& buffer = State.RecvBuffer;
    // Whole lines in front of the message are chat that arrived with it: they come out first,
    // and the next scan finds the message again.
    if (firstMarker > 0) {
        const auto lastLine = buffer.rfind('\n', firstMarker - 1);
        if (lastLine != std::string::npos)
            return TakeText(NetKind::ChatMessage, lastLine + 1);
    }
    const std::string_view text = std::string_view(buffer).substr(body, end - body);
    NetMessage message;
    switch (kind) {
    case NetKind::BoardMessage:
        message = ReadBoardMessage(text);
        break;
    case NetKind::LoadedGameMessage:
        message = ReadLoadedGame(text);
        break;
    default:
        message.Kind = kind;
        break;
    }
    buffer.erase(0, end + 1);
    State.Mark = {};
    Publish();
    if (kind == NetKind::RestartMessage) {
        ++State.RestartsCarriedOut;
        CarryingOutRestart = true;
        State.RestartMsgState = MsgPaired;
    } else if (kind == NetKind::BoardMessage) {
        State.BoardMsgState = MsgPaired;
    } else {
        State.LoadMsgState = MsgPaired;
    }
    return message;
}

NetMessage NetReceiver::TakeText(NetKind kind, std::size_t length) {
    NetMessage message;
    message.Kind = kind;
    message.Text = State.RecvBuffer.substr(0, length);
    State.RecvBuffer.erase(0, length);
    State.Mark = {};
    Publish();
    return message;
}

void NetReceiver::Publish() {
    State.BoardMsgState = State.Mark.Board;
    State.LoadMsgState = State.Mark.Load;
    State.RestartMsgState = State.RestartsCarriedOut > 0 ? MsgPaired : State.Mark.Restart;
}

void NetReceiver::EndCarryOut() {
    if (!CarryingOutRestart)
        return;
    CarryingOutRestart = false;
    --State.RestartsCarriedOut;
    Publish();
}
