#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

struct pa_simple;

// Records a server's source (16 bits, mono) on a thread of its own, in pieces of 10 ms, and notes
// when each piece arrived, so that a test can tell when a sample was played.
class MonitorRecorder {
public:
    MonitorRecorder() = default;
    ~MonitorRecorder();
    MonitorRecorder(const MonitorRecorder&) = delete;
    MonitorRecorder& operator=(const MonitorRecorder&) = delete;

    // Returns once the recording runs; false when the server does not take it.
    bool Start(const QString& server, const QString& source, int sampleRate);
    // Ends the recording; the samples and their times are read after it.
    void Stop();

    const std::vector<std::int16_t>& Samples() const { return Recorded; }
    // When the sample at the index reached the source, in Now()'s seconds.
    double TimeOfSample(std::size_t index) const;
    // Seconds on the steady clock.
    static double Now();

private:
    // A piece's end: how many samples had arrived, and when.
    struct Mark {
        std::size_t Samples;
        double Time;
    };

    void Record();

    pa_simple* Connection = nullptr;
    int Rate = 0;
    std::atomic<bool> Stopping = false;
    std::thread Recorder;
    std::vector<std::int16_t> Recorded;
    std::vector<Mark> Marks;
};
