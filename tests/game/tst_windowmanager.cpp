// The real orvik on a real X server (Xvfb), with and without a window manager that frames its
// windows (twm): the main window's outer size and place, frame included, and the place that
// "S&ave Settings" writes. The outer frame is read from the X server with xwininfo, as a person
// would see it, not from Qt's idea of the frame.
#include "TestRegistry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Generous bounds for a loaded machine: every wait ends as soon as its condition holds.
constexpr int StartLimit = 60000;
constexpr int FrameLimit = 30000;

QString Tool(const char* name) {
    return QStandardPaths::findExecutable(QLatin1String(name));
}

// An X server of its own on a display number that the server picks itself (-displayfd), so that
// tests running side by side never share one; optionally with twm managing it.
class XServer {
public:
    // Empty when the server (and the window manager) runs, else what went wrong.
    QString Start(bool withWindowManager) {
        Server.setProgram(Tool("Xvfb"));
        Server.setArguments(
            {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        Server.setProcessChannelMode(QProcess::SeparateChannels);
        Server.setStandardErrorFile(QProcess::nullDevice());
        Server.start();
        if (!Server.waitForStarted(StartLimit))
            return QStringLiteral("Xvfb did not start");
        QByteArray number;
        const QDeadlineTimer deadline(StartLimit);
        while (!number.contains('\n') && !deadline.hasExpired() &&
               Server.state() == QProcess::Running) {
            Server.waitForReadyRead(200);
            number += Server.readAllStandardOutput();
        }
        if (!number.contains('\n'))
            return QStringLiteral("Xvfb named no display");
        Display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        if (!withWindowManager)
            return {};

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", Display);
        // Debian's twm asks for a font set that a UTF-8 locale cannot build from the base fonts.
        environment.insert("LC_ALL", "C");
        Manager.setProcessEnvironment(environment);
        Manager.setStandardOutputFile(QProcess::nullDevice());
        // A twm that ends before it has taken over the screen is started again, a few times.
        QString said;
        for (int attempt = 0; attempt < 3 && !deadline.hasExpired(); ++attempt) {
            Manager.start(Tool("twm"), {});
            if (!Manager.waitForStarted(StartLimit))
                return QStringLiteral("twm did not start");
            // twm makes its icon manager once it has taken over the screen's windows.
            while (!deadline.hasExpired() && Manager.state() == QProcess::Running) {
                if (!WindowInfo({"-name", "TWM Icon Manager"}).isEmpty())
                    return {};
                Manager.waitForFinished(50);
            }
            said += QString::fromLocal8Bit(Manager.readAllStandardError()).right(400);
            if (Manager.state() == QProcess::NotRunning)
                qWarning("twm ended before it took over %s: %s", qPrintable(Display),
                         qPrintable(said));
        }
        return QStringLiteral("twm did not take over display %1 (%2): %3")
            .arg(Display, Manager.state() == QProcess::Running ? "still running" : "ended", said);
    }

    ~XServer() {
        for (QProcess* process : {&Manager, &Server})
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(StartLimit))
                    process->kill();
                process->waitForFinished(StartLimit);
            }
    }

    // xwininfo's report, empty when it finds no such window.
    QString WindowInfo(QStringList arguments) const {
        QProcess info;
        arguments.prepend(Display);
        arguments.prepend("-display");
        info.start(Tool("xwininfo"), arguments);
        if (!info.waitForFinished(StartLimit) || info.exitCode() != 0)
            return {};
        return QString::fromLatin1(info.readAllStandardOutput());
    }

    // The outer edges of the window with this title as they are on the screen: the window
    // manager's frame where it has one, border included; an empty rectangle while there is no
    // such window.
    QRect OuterFrame(const QString& title, bool* framed = nullptr) const {
        QString info = WindowInfo({"-name", title, "-children"});
        const QString root = Field(info, "Root window id:");
        QString window = Field(info, "Window id:");
        int depth = 0;
        for (QString parent = Field(info, "Parent window id:"); !parent.isEmpty() && parent != root;
             parent = Field(info, "Parent window id:")) {
            window = parent;
            info = WindowInfo({"-id", window, "-children"});
            ++depth;
        }
        if (framed)
            *framed = depth > 0;
        const QString outer = WindowInfo({"-id", window});
        const int border = Field(outer, "Border width:").toInt();
        if (outer.isEmpty())
            return {};
        return QRect(Field(outer, "Absolute upper-left X:").toInt(),
                     Field(outer, "Absolute upper-left Y:").toInt(),
                     Field(outer, "Width:").toInt() + 2 * border,
                     Field(outer, "Height:").toInt() + 2 * border);
    }

    QString Display;

private:
    // The first word after the label at the start of a line of xwininfo's report.
    static QString Field(const QString& info, const char* label) {
        const QRegularExpression line(QStringLiteral("^\\s*(?:xwininfo: )?%1\\s*(\\S+)")
                                          .arg(QRegularExpression::escape(QLatin1String(label))),
                                      QRegularExpression::MultilineOption);
        return line.match(info).captured(1);
    }

    QProcess Server;
    QProcess Manager;
};

// The real orvik on that display, driven through its test hook.
class OrvikProcess {
public:
    OrvikProcess(const XServer& server, const QString& config, bool largeFonts) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", server.Display);
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("XDG_CONFIG_HOME", config);
        environment.insert("ORVIK_AUDIO", "null");
        environment.insert("ORVIK_TEST_CONTROL", "1");
        environment.insert("QT_ENABLE_HIGHDPI_SCALING", "0");
        if (largeFonts)
            environment.insert("QT_FONT_DPI", "120");
        Program.setProcessEnvironment(environment);
        Program.setStandardErrorFile(QProcess::nullDevice());
        Program.start(QCoreApplication::applicationDirPath() + "/orvik", {});
    }

    ~OrvikProcess() {
        if (Program.state() != QProcess::NotRunning) {
            Program.kill();
            Program.waitForFinished(StartLimit);
        }
    }

    // Waits for the line on the hook's output; false when the program ends or never says it.
    bool WaitFor(const QByteArray& line) {
        const QDeadlineTimer deadline(StartLimit);
        while (!Said.contains(line + '\n') && !deadline.hasExpired() &&
               Program.state() != QProcess::NotRunning) {
            Program.waitForReadyRead(200);
            Said += Program.readAllStandardOutput();
        }
        Said += Program.readAllStandardOutput();
        return Said.contains(line + '\n');
    }

    void Command(const QByteArray& line) { Program.write(line + '\n'); }

    bool Close() {
        Command("close");
        return Program.waitForFinished(StartLimit) &&
               Program.exitStatus() == QProcess::NormalExit && Program.exitCode() == 0;
    }

    QProcess Program;
    QByteArray Said;
};

QByteArray SettingsLine(const QString& file, const QByteArray& key) {
    QFile settings(file);
    if (!settings.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : settings.readAll().split('\n'))
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1).trimmed();
    return {};
}

} // namespace

class WindowManagerTest : public QObject {
    Q_OBJECT

private slots:
    void mainWindowOuterFrame_data() {
        QTest::addColumn<bool>("withManager");
        QTest::addColumn<bool>("largeFonts");
        QTest::addColumn<QByteArray>("savedPlace");
        QTest::addColumn<QRect>("outer");
        QTest::addColumn<QByteArray>("savedX");
        QTest::addColumn<QByteArray>("savedY");

        // A 1280 x 1024 screen; 15 twips per pixel, 12 with large fonts.
        QTest::newRow("framed, centred")
            << true << false << QByteArray() << QRect(323, 289, 635, 447) << QByteArray("4845")
            << QByteArray("4335");
        QTest::newRow("framed, large fonts, centred")
            << true << true << QByteArray() << QRect(323, 284, 635, 457) << QByteArray("3876")
            << QByteArray("3408");
        QTest::newRow("framed, at the saved place")
            << true << false << QByteArray("XPos= 1500\r\nYPos= 1200\r\n")
            << QRect(100, 80, 635, 447) << QByteArray("1500") << QByteArray("1200");
        QTest::newRow("no window manager, centred")
            << false << false << QByteArray() << QRect(323, 289, 635, 447) << QByteArray("4845")
            << QByteArray("4335");
    }

    void mainWindowOuterFrame() {
        QFETCH(bool, withManager);
        QFETCH(bool, largeFonts);
        QFETCH(QByteArray, savedPlace);
        QFETCH(QRect, outer);
        QFETCH(QByteArray, savedX);
        QFETCH(QByteArray, savedY);
        for (const char* tool : {"Xvfb", "xwininfo", withManager ? "twm" : "Xvfb"})
            if (Tool(tool).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));

        XServer server;
        const QString failure = server.Start(withManager);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QTemporaryDir config;
        const QString settings = config.filePath("orvik.ini");
        if (!savedPlace.isEmpty()) {
            QFile file(settings);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[Window Position]\r\n" + savedPlace);
        }

        OrvikProcess orvik(server, config.path(), largeFonts);
        QVERIFY(orvik.WaitFor("shown Halvex"));
        // The window manager frames the window after it is shown, and the window fits itself
        // to the frame after that.
        bool framed = false;
        QRect seen = server.OuterFrame("Halvex", &framed);
        for (const QDeadlineTimer deadline(FrameLimit); seen != outer && !deadline.hasExpired();
             seen = server.OuterFrame("Halvex", &framed))
            QTest::qWait(50);
        QCOMPARE(seen, outer);
        QCOMPARE(framed, withManager);

        orvik.Command("menu S&ave Settings");
        QVERIFY(orvik.WaitFor("chosen S&ave Settings"));
        QCOMPARE(SettingsLine(settings, "XPos"), savedX);
        QCOMPARE(SettingsLine(settings, "YPos"), savedY);
        // Still where it was: nothing moved it after the frame was known.
        QCOMPARE(server.OuterFrame("Halvex"), outer);
        QVERIFY(orvik.Close());
    }
};

ORVIK_TEST(WindowManagerTest)
#include "tst_windowmanager.moc"
