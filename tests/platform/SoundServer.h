#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A PulseAudio server of the test's own: its own folder, no system configuration, one null sink
// whose monitor can be recorded, and a socket in that folder that the process under test reaches
// through PULSE_SERVER. The sink takes our clips' format (22050 Hz, mono, 16 bits) and does no
// rewinds, so what is played reaches the monitor sample for sample, the start of every stream
// included. Stop and Start again give a new server at the same address.
class SoundServer {
public:
    static constexpr int SampleRate = 22050;

    SoundServer();
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Starts the server and waits until it takes connections. False, with Failure() telling
    // why, when it cannot start (no pulseaudio on this machine, or it refuses to run).
    bool Start();
    // Ends the server at once, as a crash or the desktop's restart would.
    void Kill();
    // Stops and resumes the server's process: a server that takes connections but answers none.
    void Freeze();
    void Thaw();

    const QString& Failure() const { return Why; }
    // The address for PULSE_SERVER and the source that records what the sink plays.
    QString Address() const;
    static QString Monitor();

private:
    QTemporaryDir Folder;
    QProcess Server;
    QString Why;
};
