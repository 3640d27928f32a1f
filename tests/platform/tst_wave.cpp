/*
 * Checks which sound files Wave accepts and when it reports the end of a clip. The files are built
 * in memory, so format, sample size and length can be varied, and then written to a temporary
 * folder. A clip must be set before the play command works. Playing runs in the background and
 * ends with a PlayDone signal, so the timing tests attach a spy first and then wait in the event
 * loop.
 */
#include "TestRegistry.h"
#include "Wave.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// A RIFF PCM file of the given length (mono, 8 kHz, 16 bits).
QByteArray WaveBytes(int milliseconds, quint16 formatTag = 1, quint16 bits = 16) {
    const quint32 rate = 8000;
    const quint16 channels = 1;
    const quint16 block = channels * bits / 8;
    // 300 ms at 16 bits gives 8000 * 2 * 300 / 1000 = 4800 bytes. Multiplying first keeps the
    // division from dropping fractions early.
    const quint32 dataBytes = rate * block * milliseconds / 1000;
    QByteArray bytes;
    auto add32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        bytes.append(b, 4);
    };
    auto add16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        bytes.append(b, 2);
    };
    bytes.append("RIFF");
    add32(36 + dataBytes);
    bytes.append("WAVE");
    bytes.append("LIST"); // a chunk the player must step over
    // RIFF pads chunks of odd length: the size says 3, but 4 bytes follow. A reader that moves on
    // by 3 would land on the pad byte and miss the fmt chunk.
    add32(3);
    bytes.append("abc\0", 4);
    bytes.append("fmt ");
    add32(16);
    add16(formatTag);
    add16(channels);
    add32(rate);
    add32(rate * block);
    add16(block);
    add16(bits);
    bytes.append("data");
    add32(dataBytes);
    bytes.append(QByteArray(dataBytes, '\0'));
    return bytes;
}

} // namespace

class WaveTest : public QObject {
    Q_OBJECT

    QTemporaryDir Folder;

    QString Write(const QString& name, const QByteArray& bytes) {
        QFile file(Folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        // The file closes as the function returns, so its bytes are on disk before the caller
        // hands the name to Wave.
        return file.fileName();
    }

private slots:
    // Qt Test runs this first and skips the other tests if it fails, so they run only with the
    // null audio setting.
    void initTestCase() { QCOMPARE(qEnvironmentVariable("ORVIK_AUDIO"), QString("null")); }

    void fileCheck_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("pcm") << WaveBytes(100) << true;
        QTest::newRow("8 bits") << WaveBytes(100, 1, 8) << true;
        QTest::newRow("compressed") << WaveBytes(100, 2) << false;
        QTest::newRow("24 bits") << WaveBytes(100, 1, 24) << false;
        QTest::newRow("not riff") << QByteArray("RIFX....WAVEfmt ") << false;
        // The RIFF header and the LIST chunk take 12 + 12 bytes and the fmt name 4 more, so byte
        // 30 falls inside the size of the fmt chunk.
        QTest::newRow("cut in the header") << WaveBytes(100).left(30) << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("text") << QByteArray("hello, this is no sound at all") << false;
    }

    void fileCheck() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        Wave wave;
        QCOMPARE(wave.SetWaveFile(Write("clip.wav", bytes)) == 0, accepted);
        // A refused file must also leave nothing to play.
        QCOMPARE(wave.SetPlayCommand(1) == 0, accepted);
    }

    void missingFile() {
        Wave wave;
        QVERIFY(wave.SetWaveFile(Folder.filePath("none.wav")) != 0);
        QVERIFY(wave.SetPlayCommand(1) != 0);
    }

    void playDoneOnceAfterTheClip() {
        Wave wave;
        QCOMPARE(wave.SetWaveFile(Write("clip.wav", WaveBytes(300))), 0);
        QCOMPARE(wave.ClipMilliseconds(), 300);
        QSignalSpy done(&wave, &Wave::PlayDone);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(wave.SetPlayCommand(1), 0);
        QVERIFY(done.wait(2000));
        // The lower limit sits 10 ms under the clip length to allow for timer tolerance. The wait
        // that follows would expose a second signal.
        QVERIFY(clock.elapsed() >= 290);
        QTest::qWait(100);
        QCOMPARE(done.count(), 1);
    }

    void replayRestarts() {
        Wave wave;
        QCOMPARE(wave.SetWaveFile(Write("clip.wav", WaveBytes(300))), 0);
        QSignalSpy done(&wave, &Wave::PlayDone);
        QElapsedTimer clock;
        clock.start();
        wave.SetPlayCommand(1);
        QTest::qWait(150);
        wave.SetPlayCommand(1);
        QVERIFY(done.wait(2000));
        // The restart at 150 ms moves the end to about 450 ms. If the second command were ignored,
        // or the first run still reported its end, the signal would come near 300.
        QVERIFY(clock.elapsed() >= 440);
        QTest::qWait(100);
        QCOMPARE(done.count(), 1);
    }

    void otherCommandsRefused() {
        Wave wave;
        QCOMPARE(wave.SetWaveFile(Write("clip.wav", WaveBytes(10))), 0);
        // The clip itself is valid, so the command number is what gets refused, and nothing may
        // start playing.
        QVERIFY(wave.SetPlayCommand(2) != 0);
        QVERIFY(!wave.Playing());
    }
};

ORVIK_TEST(WaveTest)
#include "tst_wave.moc"
