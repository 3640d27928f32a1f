#include "GameFixture.h"
#include "ModalAnswerer.h"
#include "TestRegistry.h"
#include "Wave.h"
#include "frmCheckBlue.h"
#include "frmCheckMateBlue.h"
#include "frmCheckMateRed.h"
#include "frmCheckRed.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <functional>

using namespace Orvik;

namespace {

using NoticeMaker = std::function<std::unique_ptr<NoticeWindow>(Declarations&, QWidget*)>;

template <class Notice> NoticeMaker Maker() {
    return [](Declarations& decl, QWidget* main) { return std::make_unique<Notice>(decl, main); };
}

NoticeMaker MakerFor(const QString& name) {
    if (name == "frmCheckRed")
        return Maker<frmCheckRed>();
    if (name == "frmCheckBlue")
        return Maker<frmCheckBlue>();
    if (name == "frmCheckMateRed")
        return Maker<frmCheckMateRed>();
    return Maker<frmCheckMateBlue>();
}

bool IsGameOver(const QString& name) {
    return name.startsWith("frmCheckMate");
}

// A silent RIFF PCM clip (mono, 8 kHz, 8 bits) of the given length.
QByteArray SilentWave(int milliseconds) {
    const quint32 samples = 8000u * static_cast<quint32>(milliseconds) / 1000u;
    QByteArray bytes("RIFF");
    auto add = [&](quint32 value, int size) {
        char little[4];
        qToLittleEndian(value, little);
        bytes.append(little, size);
    };
    add(36 + samples, 4);
    bytes.append("WAVEfmt ");
    add(16, 4);
    add(1, 2);    // PCM
    add(1, 2);    // mono
    add(8000, 4); // samples per second
    add(8000, 4); // bytes per second
    add(1, 2);    // block
    add(8, 2);    // bits
    bytes.append("data");
    add(samples, 4);
    bytes.append(QByteArray(static_cast<qsizetype>(samples), char(0x80)));
    return bytes;
}

// A program folder of its own whose data folder holds the two notice sounds as given (an
// empty text leaves a sound out).
class SoundFolder {
public:
    explicit SoundFolder(const QByteArray& sound) {
        QDir(Folder.path()).mkdir("data");
        for (const char* name : {"CheckWiz.wav", "CheckMateWiz.wav"}) {
            if (sound.isEmpty())
                continue;
            QFile file(Folder.filePath(QString("data/") + name));
            file.open(QIODevice::WriteOnly);
            file.write(sound);
        }
    }
    QString Path() const { return Folder.path(); }

private:
    QTemporaryDir Folder;
};

struct MainStandIn {
    MainStandIn() {
        Window.setGeometry(130, 90, 635, 447);
        Window.show();
    }
    QWidget Window;
};

// One notice over a stand-in main window, with the shared state as start-up leaves it.
struct NoticeFixture {
    NoticeFixture(const QString& window, Flag soundOn, const QString& programFolder = {}) {
        StartValues(Decl);
        Decl.SoundOn = soundOn;
        Decl.ProgramFolder = programFolder;
        Notice = MakerFor(window)(Decl, &Main.Window);
    }
    Declarations Decl;
    MainStandIn Main;
    std::unique_ptr<NoticeWindow> Notice;
};

// With nothing to play, a check notice's button comes with the load, a game-over notice's
// with its sound timer; the error timer has nothing to do with it.
void ExpectButtonAtSoundStep(NoticeWindow& notice) {
    if (notice.TimerSound) {
        QVERIFY(!notice.cmdOK->isEnabled());
        QVERIFY(notice.TimerSound->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(notice.cmdOK->isEnabled(), 10000);
        QVERIFY(!notice.TimerSound->isActive());
    } else {
        QVERIFY(notice.cmdOK->isEnabled());
    }
    QVERIFY(notice.TimerError->isActive());
    QVERIFY(!notice.MMSndNotice->Playing());
}

} // namespace

class NoticesTest : public QObject {
    Q_OBJECT

    static void AllFour() {
        QTest::addColumn<QString>("window");
        for (const char* name :
             {"frmCheckRed", "frmCheckBlue", "frmCheckMateRed", "frmCheckMateBlue"})
            QTest::newRow(name) << QString(name);
    }

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void layout_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("isStaleMate");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("buttonTop");
        QTest::addColumn<QString>("caption");
        const QSize check(284, 350);
        const QSize mate(418, 369);
        QTest::newRow("check Red") << "frmCheckRed" << 0 << check << 300 << "Check";
        QTest::newRow("check Blue") << "frmCheckBlue" << 0 << check << 300 << "Check";
        QTest::newRow("check Red, last verdict stalemate")
            << "frmCheckRed" << -1 << check << 300 << "Check";
        QTest::newRow("mate Red") << "frmCheckMateRed" << 0 << mate << 320 << "CheckMate";
        QTest::newRow("mate Blue") << "frmCheckMateBlue" << 0 << mate << 320 << "CheckMate";
        QTest::newRow("stalemate Red") << "frmCheckMateRed" << -1 << mate << 320 << "StaleMate";
        QTest::newRow("stalemate Blue") << "frmCheckMateBlue" << -1 << mate << 320 << "StaleMate";
    }

    // Each notice shows its own picture at its size, its button disabled at load, centred over
    // the main window.
    void layout() {
        QFETCH(QString, window);
        QFETCH(int, isStaleMate);
        QFETCH(QSize, size);
        QFETCH(int, buttonTop);
        QFETCH(QString, caption);
        NoticeFixture f(window, FlagTrue);
        // Read by the load, which every showing runs.
        f.Decl.IsStaleMate = static_cast<Flag>(isStaleMate);
        NoticeWindow* notice = f.Notice.get();
        MainStandIn& main = f.Main;
        notice->show();
        QVERIFY(!notice->cmdOK->isEnabled());
        QVERIFY(QTest::qWaitForWindowExposed(notice));

        QCOMPARE(QString(notice->metaObject()->className()), "Orvik::" + window);
        QCOMPARE(notice->frameGeometry().size(), size);
        QVERIFY(notice->windowFlags() & Qt::FramelessWindowHint);
        // A tool window gets no taskbar button.
        QCOMPARE(notice->windowType(), Qt::Tool);
        QCOMPARE(notice->font().family(), QString("DejaVu Sans"));
        QCOMPARE(notice->font().pointSize(), 8);
        QCOMPARE(notice->imgNotice->geometry(), QRect(QPoint(0, 0), size));
        QCOMPARE(notice->imgNotice->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                 QImage(":/art/" + window + ".png").convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(notice->cmdOK->text(), caption);
        QCOMPARE(notice->cmdOK->geometry(), QRect(8, buttonTop, 81, 33));
        const QPoint offset =
            notice->frameGeometry().center() - main.Window.frameGeometry().center();
        QVERIFY2(std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1,
                 qPrintable(QString("%1, %2").arg(offset.x()).arg(offset.y())));
        QCOMPARE(notice->TimerError->interval(), IsGameOver(window) ? 5000 : 4000);
        QCOMPARE(notice->TimerSound != nullptr, IsGameOver(window));
    }

    // The timers under their own names are the notice's timers.
    void timerNames() {
        Declarations decl;
        frmCheckRed checkRed(decl, nullptr);
        QCOMPARE(checkRed.TimerErrorCheckRed, checkRed.TimerError);
        QCOMPARE(checkRed.findChild<QTimer*>("TimerErrorCheckRed"), checkRed.TimerError);
        frmCheckBlue checkBlue(decl, nullptr);
        QCOMPARE(checkBlue.TimerErrorCheckBlue, checkBlue.TimerError);
        frmCheckMateRed mateRed(decl, nullptr);
        QCOMPARE(mateRed.TimerSoundCheckMateRed, mateRed.TimerSound);
        QCOMPARE(mateRed.TimerErrorCheckMateRed, mateRed.TimerError);
        QCOMPARE(mateRed.TimerSoundCheckMateRed->interval(), 500);
        frmCheckMateBlue mateBlue(decl, nullptr);
        QCOMPARE(mateBlue.TimerSoundCheckMateBlue, mateBlue.TimerSound);
        QCOMPARE(mateBlue.TimerErrorCheckMateBlue, mateBlue.TimerError);
    }

    void enabledByPlayDone_data() { AllFour(); }

    // The program's own sound plays to its end, which enables the button long before the
    // error timer would.
    void enabledByPlayDone() {
        QFETCH(QString, window);
        NoticeFixture f(window, FlagTrue);
        NoticeWindow& notice = *f.Notice;
        notice.show();
        QVERIFY(!notice.cmdOK->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(notice.MMSndNotice->Playing(), 10000);
        QVERIFY(!notice.cmdOK->isEnabled());
        const QString file = IsGameOver(window) ? "CheckMateWiz.wav" : "CheckWiz.wav";
        QCOMPARE(notice.MMSndNotice->WaveFile(), f.Decl.ProgramPath("\\data\\" + file));
        QTRY_VERIFY_WITH_TIMEOUT(notice.cmdOK->isEnabled(), 10000);
        QVERIFY(!notice.MMSndNotice->Playing());
        QVERIFY(notice.TimerError->isActive());
        QCOMPARE(int(f.Decl.SoundOn), int(FlagTrue));
    }

    void soundOff_data() { AllFour(); }

    // With sound off a check notice can be dismissed at once, a game-over notice once its
    // sound timer has run; nothing plays.
    void soundOff() {
        QFETCH(QString, window);
        NoticeFixture f(window, 0);
        f.Notice->show();
        ExpectButtonAtSoundStep(*f.Notice);
        QCOMPARE(int(f.Decl.SoundOn), 0);
    }

    void failingSound_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QByteArray>("sound");
        for (const char* name :
             {"frmCheckRed", "frmCheckBlue", "frmCheckMateRed", "frmCheckMateBlue"}) {
            QTest::addRow("%s, no file", name) << QString(name) << QByteArray();
            QTest::addRow("%s, not a wave", name) << QString(name) << QByteArray("RIFFjunk");
        }
    }

    // A sound that cannot be set up enables the button as soon as it is tried and switches
    // every later sound effect off.
    void failingSound() {
        QFETCH(QString, window);
        QFETCH(QByteArray, sound);
        SoundFolder folder(sound);
        NoticeFixture f(window, FlagTrue, folder.Path());
        f.Notice->show();
        // Nothing has been tried yet before a game-over notice's sound timer.
        QCOMPARE(int(f.Decl.SoundOn), IsGameOver(window) ? int(FlagTrue) : 0);
        ExpectButtonAtSoundStep(*f.Notice);
        QCOMPARE(int(f.Decl.SoundOn), 0);
    }

    void enabledByErrorTimer_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("check notice") << QString("frmCheckBlue");
        QTest::newRow("game-over notice") << QString("frmCheckMateRed");
    }

    // A sound longer than the error time: the button comes at the error time while the sound
    // still plays.
    void enabledByErrorTimer() {
        QFETCH(QString, window);
        SoundFolder folder(SilentWave(9000));
        NoticeFixture f(window, FlagTrue, folder.Path());
        NoticeWindow& notice = *f.Notice;
        notice.show();
        QTRY_VERIFY_WITH_TIMEOUT(notice.MMSndNotice->Playing(), 10000);
        QVERIFY(!notice.cmdOK->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(notice.cmdOK->isEnabled(), 20000);
        QVERIFY(notice.MMSndNotice->Playing());
        QVERIFY(!notice.TimerError->isActive());
        QCOMPARE(int(f.Decl.SoundOn), int(FlagTrue));
    }

    void onlyOKCloses_data() { AllFour(); }

    // Shown as the verdict shows it: Escape, the close box and the disabled button leave it up;
    // "OK" unloads it, and nothing of it goes on afterwards.
    void onlyOKCloses() {
        QFETCH(QString, window);
        NoticeFixture f(window, 0);
        NoticeWindow* notice = f.Notice.get();
        bool stayedUp = false;
        bool waited = false;
        ModalAnswerer answerer([&](QWidget& modal) {
            QTest::keyClick(&modal, Qt::Key_Escape);
            modal.close();
            if (!notice->cmdOK->isEnabled())
                QTest::mouseClick(notice->cmdOK, Qt::LeftButton);
            QApplication::processEvents();
            stayedUp = modal.isVisible();
            waited = QTest::qWaitFor([&] { return notice->cmdOK->isEnabled(); }, 10000);
            QTest::mouseClick(notice->cmdOK, Qt::LeftButton);
        });
        QCOMPARE(notice->exec(), int(QDialog::Accepted));
        QCOMPARE(answerer.Count(), 1);
        QVERIFY(stayedUp);
        QVERIFY(waited);
        QVERIFY(!notice->TimerError->isActive());
        if (notice->TimerSound)
            QVERIFY(!notice->TimerSound->isActive());
        QVERIFY(!notice->MMSndNotice);
    }
};

ORVIK_TEST(NoticesTest)
#include "tst_notices.moc"
