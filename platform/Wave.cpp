/*
 * Loads a WAVE file into memory and plays it through PulsePlayback, or only times its length when
 * the output is silent. SetWaveFile fills the clip fields through ParseWave, and SetPlayCommand
 * starts an output from them. The end arrives either from DoneTimer or as a queued call to Ended,
 * and both lead to Finished, which stops the output and emits PlayDone. Loading, restarting and
 * destruction all go through Stop first.
 */
#include "Wave.h"

#include "PulsePlayback.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

#include <cstdint>

namespace {

// Reads byte by byte order, not the machine's: 10 00 00 00 in hex is 16. The caller must have
// checked that the bytes are there.
std::uint32_t Read32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<std::uint32_t>(bytes.constData() + at);
}

std::uint16_t Read16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<std::uint16_t>(bytes.constData() + at);
}

// A clip as the player keeps it.
struct Clip {
    QByteArray Samples;
    int SampleRate = 0;
    int Channels = 0;
    int BitsPerSample = 0;
};

// Walks the chunks until the first data chunk. It may fill part of clip before failing, so a
// caller must discard clip on false.
bool ParseWave(const QByteArray& file, Clip& clip) {
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return false;
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= file.size()) {
        const QByteArray id = file.mid(at, 4);
        const qsizetype length = Read32(file, at + 4);
        const qsizetype body = at + 8;
        const qsizetype available = file.size() - body;
        if (id == "fmt ") {
            if (length < 16 || available < 16)
                return false;
            const int formatTag = Read16(file, body);
            clip.Channels = Read16(file, body + 2);
            clip.SampleRate = static_cast<int>(Read32(file, body + 4));
            const int blockAlign = Read16(file, body + 12);
            clip.BitsPerSample = Read16(file, body + 14);
            // These limits also protect later arithmetic: the frame size and the bytes per second
            // can't be zero where they divide. A rate too large for int turns negative and fails
            // the lower bound. 16-bit stereo needs a blockAlign of 4.
            if (formatTag != 1 || clip.Channels < 1 || clip.Channels > 8 ||
                clip.SampleRate < 1000 || clip.SampleRate > 384000 ||
                (clip.BitsPerSample != 8 && clip.BitsPerSample != 16 && clip.BitsPerSample != 32) ||
                blockAlign != clip.Channels * clip.BitsPerSample / 8)
                return false;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return false;
            // A data chunk that claims more than the file holds plays what is there.
            const qsizetype frame = clip.Channels * clip.BitsPerSample / 8;
            qsizetype bytes = std::min(length, available);
            // Drops an incomplete last frame: 1003 bytes at 4 per frame become 1000.
            bytes -= bytes % frame;
            clip.Samples = file.mid(body, bytes);
            return true;
        }
        if (length > available)
            return false;
        // Chunks are padded to an even length that the length field leaves out: a body of 5 bytes
        // is followed by the next chunk after 6.
        at = body + length + (length & 1);
    }
    return false;
}

} // namespace

Wave::Wave(QObject* parent) : QObject(parent) {
    Silent = qEnvironmentVariable("ORVIK_AUDIO") == QLatin1String("null");
    DoneTimer.setSingleShot(true);
    DoneTimer.setTimerType(Qt::PreciseTimer);
    connect(&DoneTimer, &QTimer::timeout, this, &Wave::Finished);
}

// The output's callback holds this object's pointer, so the output must end before the object
// does.
Wave::~Wave() {
    Stop();
}

int Wave::SetWaveFile(const QString& path) {
    Stop();
    FileName = path;
    // A file that fails leaves no clip behind, not even the last one's format.
    Samples.clear();
    SampleRate = 0;
    Channels = 0;
    BitsPerSample = 0;
    Milliseconds = 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    // Sounds are a few seconds long; a file far beyond that is not one of ours.
    constexpr qint64 largest = 64 * 1024 * 1024;
    if (file.size() > largest)
        return 2;
    // Parsed into a local clip, so that a failure leaves the members as cleared above.
    Clip clip;
    if (!ParseWave(file.readAll(), clip))
        return 3;
    Samples = clip.Samples;
    SampleRate = clip.SampleRate;
    Channels = clip.Channels;
    BitsPerSample = clip.BitsPerSample;
    const qint64 bytesPerSecond = qint64(SampleRate) * Channels * (BitsPerSample / 8);
    // Rounds up, so the silent timer never ends early: 100000 bytes at 176400 a second are 566.9
    // ms, kept as 567. The product needs 64 bits, since 64 MiB times 1000 overflows an int.
    Milliseconds =
        static_cast<int>((qint64(Samples.size()) * 1000 + bytesPerSecond - 1) / bytesPerSecond);
    return 0;
}

int Wave::SetPlayCommand(int command) {
    if (command != 1)
        return 1;
    // A rate of 0 stands for no clip. Both refusals come before Stop, so they leave a playing clip
    // alone.
    if (SampleRate == 0)
        return 2;
    Stop();
    const int play = PlayCount + 1;
    if (Silent) {
        DoneTimer.start(Milliseconds);
    } else {
        auto output = std::make_unique<PulsePlayback>();
        const QByteArray clientName = QCoreApplication::applicationName().toUtf8();
        const int failed = output->Start(
            Samples, SampleRate, Channels, BitsPerSample, clientName.constData(), [this, play] {
                // Posts to this object's thread instead of calling Ended directly. Even an end
                // reported at once therefore runs after PlayCount has been raised to this play's
                // number.
                QMetaObject::invokeMethod(
                    this, [this, play] { Ended(play); }, Qt::QueuedConnection);
            });
        // The earlier clip is already stopped by now, and PlayCount stays as it was.
        if (failed != 0)
            return 3;
        Output = std::move(output);
    }
    ++PlayCount;
    return 0;
}

void Wave::Stop() {
    DoneTimer.stop();
    // Waits for the player's thread, which a stop ends at once; an end it already posted is
    // recognised as stale by its play number.
    Output.reset();
}

// Both tests are needed. After a restart, play 1's late end meets a PlayCount of 2; after a plain
// Stop the number still matches, but Output is empty.
void Wave::Ended(int play) {
    if (play == PlayCount && Output)
        Finished();
}

// Stops before emitting, so a PlayDone handler sees Playing() as false and can start the next clip
// without having it stopped here.
void Wave::Finished() {
    Stop();
    emit PlayDone();
}
