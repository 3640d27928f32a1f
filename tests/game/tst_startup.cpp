/*
 * Checks the start of the program, from the splash window to the main window. Form_Load of the
 * splash reads the settings, starts the sound and a timer, and the main window then appears in the
 * unique_ptr that the test handed over. The tests cover the hand-over with sound, without it, and
 * with a sound whose end is not reported. The last test runs the program itself as a separate
 * process and talks to it through its standard input and output.
 */
#include "GameFixture.h"
#include "ModalAnswerer.h"
#include "TestRegistry.h"
#include "TimeOfDay.h"
#include "Wave.h"
#include "frmSplash.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTest>

using namespace Orvik;

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void splashLoad() {
        SettingsFolder settings;
        Declarations decl;
        std::unique_ptr<frmMain> main;
        frmSplash splash(decl, main);
        splash.Form_Load();
        // An inch has 1440 twips, so 96 pixels to the inch give 1440 / 96 = 15.
        QCOMPARE(decl.TwipsX, std::int16_t(15)); // 96 dpi
        QCOMPARE(decl.TwipsY, std::int16_t(15));
        QCOMPARE(splash.size(), QSize(320, 200));
        QCOMPARE(splash.windowTitle(), QString("Splash Screen"));
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!splash.ImgSplash->pixmap().isNull());
        // The settings folder holds no file, so sound and port show their defaults.
        QCOMPARE(decl.SoundOn, FlagTrue);
        QCOMPARE(decl.Port, std::int16_t(1024));
        QVERIFY(splash.MMSnd1->Playing());
        QVERIFY(splash.Timer1->isActive());
        // The timer fires every 50 ms, so the hand-over can come about that much after its moment.
        QCOMPARE(splash.Timer1->interval(), 50);
    }

    void oldFilesAndSoundFailure() {
        // A program folder of the older layout: loose pictures and help, and no sounds.
        SettingsFolder settings;
        QTemporaryDir folder;
        // Empty files are enough, because only their presence is checked: the first three must be
        // gone after Form_Load, and keep.txt must remain.
        for (const char* name : {"board.bmp", "help.txt", "scnhelp.txt", "keep.txt"}) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        Declarations decl;
        decl.ProgramFolder = folder.path();
        std::unique_ptr<frmMain> main;
        frmSplash splash(decl, main);
        // Set up before Form_Load, because the message about the sound is modal and would block
        // the test there.
        ModalAnswerer answerer;
        splash.Form_Load();
        // Also guards the front() calls below, as a failed QCOMPARE leaves the test before they
        // run.
        QCOMPARE(answerer.Count(), 1);
        QCOMPARE(answerer.Seen.front().Title, QString("Sound Error"));
        QCOMPARE(answerer.Seen.front().Text,
                 QString("Sound Initialization Problem.  Sounds Disabled"));
        QCOMPARE(decl.SoundOn, Flag(0));
        QVERIFY(!QFile::exists(folder.filePath("board.bmp")));
        QVERIFY(!QFile::exists(folder.filePath("help.txt")));
        QVERIFY(!QFile::exists(folder.filePath("scnhelp.txt")));
        QVERIFY(QFile::exists(folder.filePath("keep.txt")));
    }

    void handOverWithSoundOffAcrossMidnight() {
        SettingsFolder settings;
        QFile file(settings.File());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[SoundEnabled]\nEnabled=False\n");
        // The file object lives on to the end of the test, so it must be closed here for the text
        // to reach the disk before Form_Load reads it.
        file.close();
        // Half a second before midnight: the wait still ends about three seconds later.
        const double start = TimeOfDay::Steady();
        // The clock wraps as a time of day does: one second after the start it reads 86400.6 -
        // 86400 = 0.6. A plain difference would then be 0.6 - 86399.6 = -86399, and the wait would
        // not end in time.
        TimeOfDay::SetSource(
            [start] { return std::fmod(86399.6 + TimeOfDay::Steady() - start, 86400.0); });
        Declarations decl;
        std::unique_ptr<frmMain> main;
        frmSplash splash(decl, main);
        splash.Form_Load();
        splash.show();
        QElapsedTimer clock;
        clock.start();
        QTRY_VERIFY_WITH_TIMEOUT(main && decl.MainShown == FlagTrue, 8000);
        TimeOfDay::SetSource({});
        // The bounds leave room around three seconds for the timer's steps and a slow machine.
        QVERIFY(clock.elapsed() >= 2500);
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(main->isVisible());
        QVERIFY(!splash.isVisible());
        QVERIFY(!main->mnuSound->isChecked());
        QVERIFY(!splash.Timer1->isActive());
    }

    void handOverAfterTheSound() {
        SettingsFolder settings;
        Declarations decl;
        std::unique_ptr<frmMain> main;
        frmSplash splash(decl, main);
        splash.Form_Load();
        const int clip = splash.MMSnd1->ClipMilliseconds();
        QVERIFY(clip > 0);
        QElapsedTimer clock;
        clock.start();
        // The time allowed follows the length of the clip, and the check below allows 100 ms less
        // than the clip for inexact timing.
        QTRY_VERIFY_WITH_TIMEOUT(main != nullptr, clip + 5000);
        QVERIFY(clock.elapsed() >= clip - 100);
        QCOMPARE(splash.SoundDone, FlagTrue);
        QCOMPARE(decl.MainShown, FlagTrue);
        QVERIFY(main->mnuSound->isChecked());
    }

    void soundThatNeverEnds() {
        SettingsFolder settings;
        Declarations decl;
        std::unique_ptr<frmMain> main;
        frmSplash splash(decl, main);
        splash.SoundWaitLimit = 0.5;
        splash.Form_Load();
        // The splash no longer hears that the clip has ended, so only the wait limit can bring up
        // the main window. SoundDone staying 0 confirms that the signal had no part in it.
        QObject::disconnect(splash.MMSnd1, &Wave::PlayDone, &splash, nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(main != nullptr, 3000);
        QCOMPARE(splash.SoundDone, Flag(0));
    }

    void programShowsItsWindowsAndCloses() {
        QTemporaryDir config;
        QProcess orvik;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Settings go to a temporary folder, so the run neither reads nor changes those of the
        // user. The offscreen platform needs no display.
        environment.insert("XDG_CONFIG_HOME", config.path());
        environment.insert("ORVIK_AUDIO", "null");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("ORVIK_TEST_CONTROL", "1");
        orvik.setProcessEnvironment(environment);
        orvik.start(QCoreApplication::applicationDirPath() + "/orvik", {});
        QVERIFY(orvik.waitForStarted());
        QByteArray shown;
        QElapsedTimer clock;
        clock.start();
        // Output can arrive in pieces, so it is gathered until the second line is complete. The
        // loop also ends after 20 seconds or when the process stops, and the comparison below then
        // shows what did arrive.
        while (!shown.contains("shown Halvex\n") && clock.elapsed() < 20000 &&
               orvik.state() == QProcess::Running) {
            orvik.waitForReadyRead(200);
            shown += orvik.readAllStandardOutput();
        }
        QCOMPARE(shown, QByteArray("shown Splash Screen\nshown Halvex\n"));
        orvik.write("close\n");
        QVERIFY(orvik.waitForFinished(10000));
        // Checked before the exit code, which has a meaning only after a normal exit.
        QCOMPARE(orvik.exitStatus(), QProcess::NormalExit);
        QCOMPARE(orvik.exitCode(), 0);
        // Nothing is saved on the way out.
        QVERIFY(!QFile::exists(config.filePath("orvik.ini")));
    }
};

ORVIK_TEST(StartupTest)
#include "tst_startup.moc"
