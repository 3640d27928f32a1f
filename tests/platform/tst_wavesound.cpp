#include "MonitorRecorder.h"
#include "SoundServer.h"
#include "TestRegistry.h"
#include "Wait.h"
#include "Wave.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

using Samples = std::vector<std::int16_t>;

// How far the recording's date of a sample may be off: the monitor gets what the sink renders a
// little ahead of time, and the server's latency figure is not exact either.
constexpr double DatingSeconds = 0.015;

QString DataFile(const QString& name) {
    return QStringLiteral(ORVIK_DATA_DIR "/") + name;
}

// The samples of one of our sound files, which the generator writes as 16-bit mono PCM at the
// test sink's rate; empty for any other file.
Samples ReadClip(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    auto read16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    auto read32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return {};
    bool ourFormat = false;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype length = std::min<qsizetype>(read32(at + 4), bytes.size() - at - 8);
        if (id == "fmt " && length >= 16)
            ourFormat = read16(at + 8) == 1 && read16(at + 10) == 1 &&
                        read32(at + 12) == quint32(SoundServer::SampleRate) &&
                        read16(at + 22) == 16;
        if (id == "data" && ourFormat) {
            Samples clip(static_cast<std::size_t>(length / 2));
            std::memcpy(clip.data(), bytes.constData() + at + 8, clip.size() * 2);
            for (auto& sample : clip)
                sample = qFromLittleEndian(sample);
            return clip;
        }
        at += 8 + length + (length & 1);
    }
    return {};
}

// Where a clip lies in a recording, and how much of it is there.
struct Hearing {
    long long Offset = 0; // the recording's index of the clip's first sample
    int Sounding = 0;     // the clip's samples that are not silence
    int Heard = 0;        // of those, the ones the recording holds at that place
    double FirstMs = -1;  // the first and the last of them, in the clip's time
    double LastMs = -1;
};

// Finds the clip by its samples: every stretch of eight samples that is not silence votes for
// the place where the recording holds the same stretch, and the place with the most votes is the
// clip's (the whole clip outvotes a cut one before it). The sink passes our format unchanged, so
// the samples are compared exactly.
Hearing Find(const Samples& recording, const Samples& clip) {
    constexpr std::size_t stretch = 8;
    auto key = [](const Samples& samples, std::size_t at) {
        return std::string_view(reinterpret_cast<const char*>(samples.data() + at),
                                stretch * sizeof(std::int16_t));
    };
    auto silent = [](const Samples& samples, std::size_t at) {
        return std::all_of(samples.begin() + static_cast<long>(at),
                           samples.begin() + static_cast<long>(at + stretch),
                           [](std::int16_t s) { return s == 0; });
    };
    Hearing hearing;
    for (auto sample : clip)
        hearing.Sounding += sample != 0;
    if (recording.size() < stretch || clip.size() < stretch)
        return hearing;
    std::unordered_map<std::string_view, std::vector<std::size_t>> places;
    for (std::size_t at = 0; at + stretch <= recording.size(); ++at)
        if (!silent(recording, at))
            places[key(recording, at)].push_back(at);
    std::map<long long, int> votes;
    for (std::size_t at = 0; at + stretch <= clip.size(); at += stretch / 2) {
        const auto found = places.find(key(clip, at));
        if (found == places.end())
            continue;
        for (std::size_t place : found->second)
            ++votes[static_cast<long long>(place) - static_cast<long long>(at)];
    }
    if (votes.empty())
        return hearing;
    hearing.Offset = std::max_element(votes.begin(), votes.end(), [](auto& a, auto& b) {
                         return a.second < b.second;
                     })->first;
    for (std::size_t at = 0; at < clip.size(); ++at) {
        const long long place = hearing.Offset + static_cast<long long>(at);
        if (clip[at] == 0 || place < 0 || place >= static_cast<long long>(recording.size()) ||
            recording[static_cast<std::size_t>(place)] != clip[at])
            continue;
        ++hearing.Heard;
        const double ms = 1000.0 * static_cast<double>(at) / SoundServer::SampleRate;
        if (hearing.FirstMs < 0)
            hearing.FirstMs = ms;
        hearing.LastMs = ms;
    }
    return hearing;
}

QString Describe(const QString& name, const Samples& clip, const Hearing& hearing) {
    const double clipMs = 1000.0 * static_cast<double>(clip.size()) / SoundServer::SampleRate;
    return QStringLiteral("%1 (%2 ms): heard %3 to %4 ms, %5 of %6 sounding samples")
        .arg(name)
        .arg(clipMs, 0, 'f', 0)
        .arg(hearing.FirstMs, 0, 'f', 0)
        .arg(hearing.LastMs, 0, 'f', 0)
        .arg(hearing.Heard)
        .arg(hearing.Sounding);
}

} // namespace

// The wave player through a real sound server: every clip is recorded from the sink's monitor and
// found there by its samples.
class WaveSoundTest : public QObject {
    Q_OBJECT

    SoundServer Server;
    MonitorRecorder Recorder;

    // A player that notes when each PlayDone came.
    struct Player {
        Wave Output;
        std::vector<double> Done;
        explicit Player(const QString& file) {
            QObject::connect(&Output, &Wave::PlayDone,
                             [this] { Done.push_back(MonitorRecorder::Now()); });
            Output.SetWaveFile(DataFile(file));
        }
    };

    bool Record() {
        return Recorder.Start(Server.Address(), SoundServer::Monitor(), SoundServer::SampleRate);
    }

    // Lets the clip's last samples reach the recording, then ends it.
    void EndRecording() {
        QTest::qWait(300);
        Recorder.Stop();
    }

private slots:
    void initTestCase() {
        // The other tests run with the silent output; these are about the real one, reached
        // only through this test's own server.
        qunsetenv("ORVIK_AUDIO");
        qputenv("PULSE_SERVER", Server.Address().toUtf8());
    }

    void cleanup() {
        Recorder.Stop();
        Server.Kill();
    }

    void heardWholeAndPlayDoneAtItsEnd_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("blocked");
        for (const char* file : {"Splash.wav", "move.wav", "move2.wav", "invalid.wav", "check.wav",
                                 "CheckWiz.wav", "CheckMateWiz.wav"})
            QTest::newRow(file) << QString::fromLatin1(file) << false;
        // The blink after an opponent's move: 1.5 s that handle no events, the move-done sound
        // started just before; and a clip that outlasts the wait.
        QTest::newRow("move2.wav, blink") << QStringLiteral("move2.wav") << true;
        QTest::newRow("Splash.wav, blink") << QStringLiteral("Splash.wav") << true;
    }

    void heardWholeAndPlayDoneAtItsEnd() {
        QFETCH(QString, file);
        QFETCH(bool, blocked);
        if (!Server.Start())
            QSKIP(qPrintable(Server.Failure()));
        const Samples clip = ReadClip(DataFile(file));
        QVERIFY(!clip.empty());
        QVERIFY(Record());
        Player player(file);
        QCOMPARE(player.Output.SetPlayCommand(1), 0);
        if (blocked)
            WaitWithoutEvents(1.5);
        const double eventsAgain = MonitorRecorder::Now();
        QTRY_VERIFY_WITH_TIMEOUT(!player.Done.empty(), player.Output.ClipMilliseconds() + 5000);
        EndRecording();

        const Hearing hearing = Find(Recorder.Samples(), clip);
        const QString heard = Describe(file, clip, hearing);
        qInfo("%s", qPrintable(heard));
        QVERIFY2(hearing.Heard == hearing.Sounding, qPrintable(heard));
        QCOMPARE(player.Done.size(), std::size_t(1));
        // The last sample's arrival at the monitor is dated to within a few milliseconds; a
        // PlayDone queued while the thread was blocked comes when events run again.
        const double end =
            Recorder.TimeOfSample(static_cast<std::size_t>(hearing.Offset) + clip.size() - 1);
        const double afterEnd = player.Done.front() - end;
        const double late = player.Done.front() - std::max(end, eventsAgain);
        qInfo("PlayDone %.0f ms after the recorded end, %.0f ms after events ran again",
              afterEnd * 1000, (player.Done.front() - eventsAgain) * 1000);
        QVERIFY2(
            afterEnd > -DatingSeconds,
            qPrintable(
                QStringLiteral("PlayDone %1 ms before the end").arg(-afterEnd * 1000, 0, 'f', 0)));
        // A few tens of milliseconds, with room for a busy machine.
        QVERIFY2(late < 0.15,
                 qPrintable(QStringLiteral("PlayDone %1 ms late").arg(late * 1000, 0, 'f', 0)));
    }

    void restartPlaysTheClipAgainWhole() {
        if (!Server.Start())
            QSKIP(qPrintable(Server.Failure()));
        const Samples clip = ReadClip(DataFile(QStringLiteral("check.wav")));
        QVERIFY(Record());
        Player player(QStringLiteral("check.wav"));
        QCOMPARE(player.Output.SetPlayCommand(1), 0);
        QTest::qWait(200);
        QCOMPARE(player.Output.SetPlayCommand(1), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!player.Done.empty(), 5000);
        EndRecording();

        const Hearing hearing = Find(Recorder.Samples(), clip);
        QVERIFY2(hearing.Heard == hearing.Sounding,
                 qPrintable(Describe(QStringLiteral("check.wav"), clip, hearing)));
        QCOMPARE(player.Done.size(), std::size_t(1));
        const double end =
            Recorder.TimeOfSample(static_cast<std::size_t>(hearing.Offset) + clip.size() - 1);
        QVERIFY(player.Done.front() > end - DatingSeconds);
    }

    // A play command while no server answers fails at once and leaves the player idle; once a
    // server is there again, the same player is heard.
    void soundComesBackWithTheServer_data() {
        QTest::addColumn<QString>("outage");
        QTest::newRow("no server at first") << QStringLiteral("none");
        QTest::newRow("server killed") << QStringLiteral("killed");
        QTest::newRow("server killed mid-clip") << QStringLiteral("killed mid-clip");
        QTest::newRow("server hung") << QStringLiteral("hung");
    }

    void soundComesBackWithTheServer() {
        QFETCH(QString, outage);
        const QString file = QStringLiteral("move2.wav");
        const Samples clip = ReadClip(DataFile(file));
        Player player(file);
        if (outage != QLatin1String("none")) {
            if (!Server.Start())
                QSKIP(qPrintable(Server.Failure()));
            QCOMPARE(player.Output.SetPlayCommand(1), 0);
            // A clip whose server goes away is over too: it ends, with its PlayDone.
            if (outage == QLatin1String("killed mid-clip")) {
                QTest::qWait(100);
                Server.Kill();
            }
            QTRY_COMPARE_WITH_TIMEOUT(player.Done.size(), std::size_t(1), 5000);
            if (outage == QLatin1String("killed"))
                Server.Kill();
            else if (outage == QLatin1String("hung"))
                Server.Freeze();
        }

        QElapsedTimer clock;
        clock.start();
        QVERIFY(player.Output.SetPlayCommand(1) != 0);
        qInfo("The play command failed after %lld ms", clock.elapsed());
        QVERIFY2(clock.elapsed() < 2000, "the play command waited for a server that is not there");
        QVERIFY(!player.Output.Playing());

        if (outage == QLatin1String("hung"))
            Server.Thaw();
        else if (!Server.Start())
            QSKIP(qPrintable(Server.Failure()));
        QVERIFY(Record());
        const std::size_t before = player.Done.size();
        QCOMPARE(player.Output.SetPlayCommand(1), 0);
        QTRY_COMPARE_WITH_TIMEOUT(player.Done.size(), before + 1, 5000);
        EndRecording();
        const Hearing hearing = Find(Recorder.Samples(), clip);
        QVERIFY2(hearing.Heard == hearing.Sounding, qPrintable(Describe(file, clip, hearing)));
    }

    // Quit may destroy a player mid-clip: that ends at once, and so does the sound.
    void destroyedWhilePlaying() {
        if (!Server.Start())
            QSKIP(qPrintable(Server.Failure()));
        const Samples clip = ReadClip(DataFile(QStringLiteral("Splash.wav")));
        QVERIFY(Record());
        auto player = std::make_unique<Player>(QStringLiteral("Splash.wav"));
        QCOMPARE(player->Output.SetPlayCommand(1), 0);
        QTest::qWait(300);
        QElapsedTimer clock;
        clock.start();
        player.reset();
        QVERIFY2(clock.elapsed() < 2000, "destroying the player waited for its clip");
        EndRecording();
        const Hearing hearing = Find(Recorder.Samples(), clip);
        QVERIFY2(hearing.Heard > 0 && hearing.LastMs < 1000,
                 qPrintable(Describe(QStringLiteral("Splash.wav"), clip, hearing)));
    }
};

ORVIK_TEST(WaveSoundTest)
#include "tst_wavesound.moc"
