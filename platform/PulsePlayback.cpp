#include "PulsePlayback.h"

#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace {

using Clock = std::chrono::steady_clock;

pa_sample_format_t SampleFormat(int bitsPerSample) {
    switch (bitsPerSample) {
    case 8:
        return PA_SAMPLE_U8;
    case 16:
        return PA_SAMPLE_S16LE;
    case 32:
        return PA_SAMPLE_S32LE;
    default:
        return PA_SAMPLE_INVALID;
    }
}

} // namespace

PulsePlayback::~PulsePlayback() {
    if (Player.joinable()) {
        Stopping = true;
        pa_mainloop_wakeup(Loop);
        Player.join();
    }
    // Closing the connection makes the server drop whatever of the clip it still holds.
    if (Stream)
        pa_stream_unref(Stream);
    if (Context) {
        pa_context_disconnect(Context);
        pa_context_unref(Context);
    }
    if (Loop)
        pa_mainloop_free(Loop);
}

int PulsePlayback::Start(const QByteArray& samples, int sampleRate, int channels, int bitsPerSample,
                         const char* clientName, std::function<void()> ended) {
    pa_sample_spec format{};
    format.format = SampleFormat(bitsPerSample);
    format.rate = static_cast<std::uint32_t>(sampleRate);
    format.channels = static_cast<std::uint8_t>(channels);
    if (!pa_sample_spec_valid(&format))
        return 1;
    Loop = pa_mainloop_new();
    if (!Loop)
        return 2;
    Context = pa_context_new(pa_mainloop_get_api(Loop), clientName);
    if (!Context)
        return 2;
    // No server is started on the program's behalf: sound comes from the one the desktop runs.
    if (pa_context_connect(Context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return 3;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ConnectTimeoutMs);
    if (!WaitUntilReady(deadline))
        return 3;
    Stream = pa_stream_new(Context, "clip", &format, nullptr);
    if (!Stream)
        return 4;
    // The server's own buffer sizes: a large buffer rides out a busy machine, and a stop closes
    // the connection, which drops the buffer however large it is.
    const int connected =
        pa_stream_connect_playback(Stream, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr, nullptr);
    if (connected < 0 || !WaitUntilReady(deadline))
        return 4;
    Samples = samples;
    Ended = std::move(ended);
    Player = std::thread([this] { Play(); });
    return 0;
}

bool PulsePlayback::WaitUntilReady(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const bool ready = Stream ? pa_stream_get_state(Stream) == PA_STREAM_READY
                                  : pa_context_get_state(Context) == PA_CONTEXT_READY;
        if (ready)
            return true;
        if (Broken())
            return false;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !Iterate(static_cast<int>(left.count())))
            return false;
    }
}

void PulsePlayback::Play() {
    const qsizetype frame = pa_frame_size(pa_stream_get_sample_spec(Stream));
    qsizetype at = 0;
    pa_operation* drain = nullptr;
    while (!Stopping && !Broken()) {
        if (drain) {
            if (pa_operation_get_state(drain) != PA_OPERATION_RUNNING)
                break;
        } else if (at == Samples.size()) {
            // Done only once the server has played the last sample, not when it has taken it.
            drain = pa_stream_drain(Stream, nullptr, nullptr);
            if (!drain)
                break;
            continue;
        } else {
            const std::size_t writable = pa_stream_writable_size(Stream);
            if (writable == static_cast<std::size_t>(-1))
                break;
            qsizetype bytes = std::min(static_cast<qsizetype>(writable), Samples.size() - at);
            bytes -= bytes % frame;
            if (bytes > 0) {
                if (pa_stream_write(Stream, Samples.constData() + at,
                                    static_cast<std::size_t>(bytes), nullptr, 0,
                                    PA_SEEK_RELATIVE) < 0)
                    break;
                at += bytes;
                continue;
            }
        }
        // Sleeps until the server asks for more or answers, or the destructor wakes it.
        if (!Iterate(-1))
            break;
    }
    if (drain)
        pa_operation_unref(drain);
    // A server that went away mid-clip ends the clip too: the sound is over either way.
    if (!Stopping) {
        pa_context_disconnect(Context);
        Ended();
    }
}

bool PulsePlayback::Iterate(int timeoutMs) {
    const int microseconds = timeoutMs < 0 ? -1 : timeoutMs * 1000;
    return pa_mainloop_prepare(Loop, microseconds) >= 0 && pa_mainloop_poll(Loop) >= 0 &&
           pa_mainloop_dispatch(Loop) >= 0;
}

bool PulsePlayback::Broken() const {
    const pa_context_state_t context = pa_context_get_state(Context);
    if (context == PA_CONTEXT_FAILED || context == PA_CONTEXT_TERMINATED)
        return true;
    if (!Stream)
        return false;
    const pa_stream_state_t stream = pa_stream_get_state(Stream);
    return stream == PA_STREAM_FAILED || stream == PA_STREAM_TERMINATED;
}
