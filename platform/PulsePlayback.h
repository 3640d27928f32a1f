#pragma once

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

struct pa_context;
struct pa_mainloop;
struct pa_stream;

// One clip played once through the PulseAudio server (a PipeWire desktop's pulse server too),
// on a thread of its own, so that the clip is heard whole while the user-interface thread is
// blocked, waits in a nested loop or is busy.
//
// Start connects and opens the stream on the calling thread and says at once whether that
// worked: with no server the connection is refused within a few milliseconds, and a server that
// does not answer is given up after ConnectTimeoutMs, counted from the connect. A server is never
// started on the way. Every Start connects afresh, so a server that has gone and come back is found
// again. After a successful Start the thread writes the clip, waits until the server has played its
// last sample (drained) and then calls the ended function on that thread. The destructor stops a
// clip still playing at once (the server drops what it holds) and calls nothing.
class PulsePlayback {
public:
    static constexpr int ConnectTimeoutMs = 500;

    PulsePlayback() = default;
    PulsePlayback(const PulsePlayback&) = delete;
    PulsePlayback& operator=(const PulsePlayback&) = delete;
    ~PulsePlayback();

    // Samples are little-endian PCM: 8 bits unsigned, 16 or 32 bits signed, channels
    // interleaved. Returns 0 when the clip has started, non-zero when there is no server, it
    // does not answer in time, or it refuses the format; then nothing runs. Start once only.
    int Start(const QByteArray& samples, int sampleRate, int channels, int bitsPerSample,
              const char* clientName, std::function<void()> ended);

private:
    // Runs the connection until the stream (or, before there is one, the connection) is ready;
    // false when it fails or the deadline passes first.
    bool WaitUntilReady(std::chrono::steady_clock::time_point deadline);
    void Play();
    bool Iterate(int timeoutMs);
    bool Broken() const;

    pa_mainloop* Loop = nullptr;
    pa_context* Context = nullptr;
    pa_stream* Stream = nullptr;
    QByteArray Samples;
    std::function<void()> Ended;
    std::atomic<bool> Stopping = false;
    std::thread Player;
};
