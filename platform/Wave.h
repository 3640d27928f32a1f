#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class PulsePlayback;

// The wave player: a file, a play command and the PlayDone event.
//
// The clip plays through the sound server on a thread of its own (PulsePlayback), so it is heard
// whole whatever the user-interface thread does meanwhile, and to its last sample. PlayDone
// comes exactly once per play command, queued to this object's thread, once the server has
// played the clip out. A play command while the clip still plays starts it again, and only the
// restarted clip's end raises PlayDone. Each play command looks for the server afresh, so sound
// comes back when a server that had gone is there again.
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

    // 1 plays the clip. Returns 0 on success; non-zero, at once, when there is no clip, no sound
    // server, or the server refuses the clip's format. Other commands are refused.
    int SetPlayCommand(int command);

    // The clip's length in milliseconds (0 without a clip).
    int ClipMilliseconds() const { return Milliseconds; }
    bool Playing() const { return DoneTimer.isActive() || Output; }
    // How many play commands have started the clip, so that a test can tell which sound a step
    // played.
    int Plays() const { return PlayCount; }

signals:
    void PlayDone();

private:
    void Stop();
    void Finished();
    void Ended(int play);

    QString FileName;
    QByteArray Samples;
    int SampleRate = 0;
    int Channels = 0;
    int BitsPerSample = 0;
    int Milliseconds = 0;
    // Also tells the current play command's end from that of a clip a restart stopped.
    int PlayCount = 0;
    bool Silent = false;
    // The silent output's clip-length timer.
    QTimer DoneTimer;
    std::unique_ptr<PulsePlayback> Output;
};
