#include "MonitorRecorder.h"

#include <pulse/simple.h>

#include <algorithm>
#include <chrono>

MonitorRecorder::~MonitorRecorder() {
    Stop();
}

double MonitorRecorder::Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool MonitorRecorder::Start(const QString& server, const QString& source, int sampleRate) {
    Stop();
    Recorded.clear();
    Marks.clear();
    Rate = sampleRate;
    const pa_sample_spec format{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(sampleRate), 1};
    // Small pieces: the arrival of each piece dates its samples to within a few milliseconds.
    const auto serverChooses = static_cast<std::uint32_t>(-1);
    pa_buffer_attr buffer{serverChooses, serverChooses, serverChooses, serverChooses, 0};
    buffer.fragsize = static_cast<std::uint32_t>(sampleRate / 100 * 2);
    const QByteArray serverName = server.toUtf8();
    const QByteArray sourceName = source.toUtf8();
    Connection =
        pa_simple_new(serverName.constData(), "orvik test", PA_STREAM_RECORD,
                      sourceName.constData(), "monitor", &format, nullptr, &buffer, nullptr);
    if (!Connection)
        return false;
    Stopping = false;
    Recorder = std::thread([this] { Record(); });
    return true;
}

void MonitorRecorder::Stop() {
    if (Recorder.joinable()) {
        Stopping = true;
        Recorder.join();
    }
    if (Connection) {
        pa_simple_free(Connection);
        Connection = nullptr;
    }
}

void MonitorRecorder::Record() {
    std::vector<std::int16_t> piece(static_cast<std::size_t>(Rate / 100));
    while (!Stopping) {
        if (pa_simple_read(Connection, piece.data(), piece.size() * sizeof(piece[0]), nullptr) < 0)
            return;
        // The server's latency is how long ago the piece's last sample reached the source: what
        // it holds unread behind that sample, so a read that comes late is still dated right.
        const pa_usec_t latency = pa_simple_get_latency(Connection, nullptr);
        Recorded.insert(Recorded.end(), piece.begin(), piece.end());
        Marks.push_back({Recorded.size(), Now() - static_cast<double>(latency) / 1e6});
    }
}

double MonitorRecorder::TimeOfSample(std::size_t index) const {
    const auto mark = std::upper_bound(Marks.begin(), Marks.end(), index,
                                       [](std::size_t i, const Mark& m) { return i < m.Samples; });
    if (mark == Marks.end())
        return Marks.empty() ? 0.0 : Marks.back().Time;
    return mark->Time - static_cast<double>(mark->Samples - index) / Rate;
}
