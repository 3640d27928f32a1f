#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QAudioSink;
class QBuffer;

// The wave player: a file, a play command and the PlayDone event.
//
// PlayDone comes exactly once per play command, after the clip's own length, from our own timer
// (an output without a device may report a sound as playing for ever). A play command while the
// clip still plays starts it again, and only the restarted clip's end raises PlayDone.
// With ORVIK_AUDIO=null in the environment the output is silent but plays for the clip's length,
// like a dummy audio driver.
class Wave : public QObject {
    Q_OBJECT
public:
    explicit Wave(QObject* parent = nullptr);
    ~Wave() override;

    // Loads and checks the file (RIFF WAVE with uncompressed PCM of 8, 16 or 32 bits).
    // Returns 0 on success; on failure the player holds no clip.
    int SetWaveFile(const QString& path);
    const QString& WaveFile() const { return FileName; }

    // 1 plays the clip. Returns 0 on success; non-zero when there is no clip, no audio output
    // device, or the output refuses the clip's format. Other commands are refused.
    int SetPlayCommand(int command);

    // The clip's length in milliseconds (0 without a clip).
    int ClipMilliseconds() const { return Milliseconds; }
    bool Playing() const { return DoneTimer.isActive(); }
    // How many play commands have started the clip, so that a test can tell which sound a step
    // played.
    int Plays() const { return PlayCount; }

signals:
    void PlayDone();

private:
    void Stop();
    void Finished();

    QString FileName;
    QByteArray Samples;
    int SampleRate = 0;
    int Channels = 0;
    int BitsPerSample = 0;
    int Milliseconds = 0;
    int PlayCount = 0;
    bool Silent = false;
    QTimer DoneTimer;
    QAudioSink* Sink = nullptr;
    QBuffer* Source = nullptr;
};
