// The real orvik on a real X server (Xvfb), with no window manager and under window managers that
// frame its windows: twm (thin borders, a title bar a little taller than the one the main
// window's size was made for), metacity (a thick title bar, invisible resize borders around its
// frames) and openbox told to put every window at the bottom-left corner whatever the window
// asks. Sizes and places are read from the X server as a person sees them: the visible frame is
// what the window manager says its frame adds (_NET_FRAME_EXTENTS) where it says so, else its
// frame window, border included.
#include "TestRegistry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <optional>

namespace {

// Generous bounds for a loaded machine: every wait ends as soon as its condition holds.
constexpr int StartLimit = 60000;
constexpr int FrameLimit = 30000;

// The room below the menu bar that the board (400 px high) and the connection log (down to
// 401 px) need, and the main window's outer size on a thin frame.
constexpr int RoomWidth = 629;
constexpr int RoomHeight = 404;
constexpr int OuterWidth = 635;

// OpenboxCorner puts every window at the screen's bottom-left corner whatever the window asks;
// OpenboxBareCorner does so without a frame, so that nothing about the window changes once it is
// shown.
enum class Manager { None, Twm, Metacity, OpenboxCorner, OpenboxBareCorner };

const char* ManagerProgram(Manager manager) {
    switch (manager) {
    case Manager::Twm:
        return "twm";
    case Manager::Metacity:
        return "metacity";
    case Manager::OpenboxCorner:
    case Manager::OpenboxBareCorner:
        return "openbox";
    case Manager::None:
        break;
    }
    return "Xvfb";
}

QString Tool(const char* name) {
    return QStandardPaths::findExecutable(QLatin1String(name));
}

// The first word after the label at the start of a line of a report.
QString Field(const QString& info, const char* label) {
    const QRegularExpression line(QStringLiteral("^\\s*(?:xwininfo: )?%1\\s*(\\S+)")
                                      .arg(QRegularExpression::escape(QLatin1String(label))),
                                  QRegularExpression::MultilineOption);
    return line.match(info).captured(1);
}

// What the screen shows of one window.
struct Seen {
    QRect Client;
    QRect Outer;
    bool Framed = false;
};

// An X server of its own on a display number that the server picks itself (-displayfd), so that
// tests running side by side never share one; optionally with a window manager on it.
class XServer {
public:
    // Empty when the server (and the window manager) runs, else what went wrong.
    QString Start(Manager manager) {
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
        if (manager == Manager::None)
            return {};

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", Display);
        // Debian's twm asks for a font set that a UTF-8 locale cannot build from the base fonts.
        environment.insert("LC_ALL", "C");
        // Each manager's own settings, never the user's.
        environment.insert("HOME", Home.path());
        environment.insert("XDG_CONFIG_HOME", Home.path());
        environment.remove("DBUS_SESSION_BUS_ADDRESS");
        WindowManager.setProcessEnvironment(environment);
        WindowManager.setStandardOutputFile(QProcess::nullDevice());
        QStringList arguments;
        if (manager == Manager::Metacity)
            arguments << "--sm-disable";
        if (manager == Manager::OpenboxCorner || manager == Manager::OpenboxBareCorner) {
            const bool bare = manager == Manager::OpenboxBareCorner;
            const QString rc = Home.filePath("rc.xml");
            QFile file(rc);
            if (!file.open(QIODevice::WriteOnly))
                return QStringLiteral("cannot write %1").arg(rc);
            file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                       "  <theme><keepBorder>" +
                       QByteArray(bare ? "no" : "yes") +
                       "</keepBorder></theme>\n"
                       "  <applications>\n"
                       "    <application class=\"*\" type=\"normal\">\n"
                       "      <position force=\"yes\"><x>0</x><y>-0</y></position>\n"
                       "      <decor>" +
                       QByteArray(bare ? "no" : "yes") +
                       "</decor>\n"
                       "    </application>\n"
                       "  </applications>\n"
                       "</openbox_config>\n");
            arguments << "--config-file" << rc;
        }
        // A manager that ends before it has taken over the screen is started again, a few times.
        QString said;
        for (int attempt = 0; attempt < 3 && !deadline.hasExpired(); ++attempt) {
            WindowManager.start(Tool(ManagerProgram(manager)), arguments);
            if (!WindowManager.waitForStarted(StartLimit))
                return QStringLiteral("%1 did not start").arg(ManagerProgram(manager));
            while (!deadline.hasExpired() && WindowManager.state() == QProcess::Running) {
                if (TookOver(manager))
                    return {};
                WindowManager.waitForFinished(50);
            }
            said += QString::fromLocal8Bit(WindowManager.readAllStandardError()).right(400);
        }
        return QStringLiteral("%1 did not take over display %2: %3")
            .arg(ManagerProgram(manager), Display, said);
    }

    ~XServer() {
        for (QProcess* process : {&WindowManager, &Server})
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(StartLimit))
                    process->kill();
                process->waitForFinished(StartLimit);
            }
    }

    // An X tool's report, empty when it fails (no such window, for one).
    QString Ask(const char* tool, QStringList arguments) const {
        QProcess info;
        arguments.prepend(Display);
        arguments.prepend("-display");
        info.start(Tool(tool), arguments);
        if (!info.waitForFinished(StartLimit) || info.exitCode() != 0)
            return {};
        return QString::fromLatin1(info.readAllStandardOutput());
    }

    // The window with this title as the screen shows it; none while there is no such window.
    std::optional<Seen> Window(const QString& title) const {
        QString info = Ask("xwininfo", {"-name", title, "-children"});
        const QString client = Field(info, "Window id:");
        const QString inside = Ask("xwininfo", {"-id", client});
        if (client.isEmpty() || inside.isEmpty())
            return std::nullopt;
        Seen seen;
        seen.Client = QRect(Field(inside, "Absolute upper-left X:").toInt(),
                            Field(inside, "Absolute upper-left Y:").toInt(),
                            Field(inside, "Width:").toInt(), Field(inside, "Height:").toInt());
        // Left, right, top, bottom.
        const QRegularExpression extents(
            QStringLiteral("_NET_FRAME_EXTENTS\\(CARDINAL\\) = (\\d+), (\\d+), (\\d+), (\\d+)"));
        const QRegularExpressionMatch stated =
            extents.match(Ask("xprop", {"-id", client, "_NET_FRAME_EXTENTS"}));
        if (stated.hasMatch()) {
            seen.Outer = seen.Client.marginsAdded(
                QMargins(stated.captured(1).toInt(), stated.captured(3).toInt(),
                         stated.captured(2).toInt(), stated.captured(4).toInt()));
            seen.Framed = true;
            return seen;
        }
        const QString root = Field(info, "Root window id:");
        QString window = client;
        for (QString parent = Field(info, "Parent window id:"); !parent.isEmpty() && parent != root;
             parent = Field(info, "Parent window id:")) {
            window = parent;
            info = Ask("xwininfo", {"-id", window, "-children"});
            seen.Framed = true;
        }
        const QString outer = Ask("xwininfo", {"-id", window});
        const int border = Field(outer, "Border width:").toInt();
        seen.Outer = QRect(Field(outer, "Absolute upper-left X:").toInt(),
                           Field(outer, "Absolute upper-left Y:").toInt(),
                           Field(outer, "Width:").toInt() + 2 * border,
                           Field(outer, "Height:").toInt() + 2 * border);
        return seen;
    }

    QString Display;

private:
    bool TookOver(Manager manager) const {
        // twm makes its icon manager once it has taken over the screen's windows; the others
        // name themselves on the root window.
        if (manager == Manager::Twm)
            return !Ask("xwininfo", {"-name", "TWM Icon Manager"}).isEmpty();
        return Ask("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
    }

    QTemporaryDir Home;
    QProcess Server;
    QProcess WindowManager;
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

    // The menu bar's height in pixels, or -1 when the program does not tell it.
    int MenuBarHeight() {
        Command("menubar");
        const QRegularExpression line(QStringLiteral("^menubar (\\d+)$"),
                                      QRegularExpression::MultilineOption);
        const QDeadlineTimer deadline(StartLimit);
        QRegularExpressionMatch match;
        while (!(match = line.match(QString::fromLatin1(Said))).hasMatch() &&
               !deadline.hasExpired() && Program.state() != QProcess::NotRunning) {
            Program.waitForReadyRead(200);
            Said += Program.readAllStandardOutput();
        }
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }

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

// Half the room beside a window of this size, as the program centres: halves rounded away from
// zero.
int Half(int room) {
    return static_cast<int>(std::lround(room / 2.0));
}

// The place of a window of this outer size centred on the screen.
QPoint Centred(QSize outer) {
    return QPoint(Half(1280 - outer.width()), Half(1024 - outer.height()));
}

// Waits until the window is there, framed or not as asked (where that is known), and `settled`
// holds of it, for at most the frame limit; the last sight of it either way.
template <typename Settled>
std::optional<Seen> WatchWindow(const XServer& server, const QString& title,
                                std::optional<bool> framed, Settled settled) {
    std::optional<Seen> seen = server.Window(title);
    for (const QDeadlineTimer deadline(FrameLimit);
         !deadline.hasExpired() &&
         (!seen || (framed && seen->Framed != *framed) || !settled(*seen));
         seen = server.Window(title))
        QTest::qWait(50);
    return seen;
}

bool ToolsMissing(Manager manager) {
    for (const char* tool : {"Xvfb", "xwininfo", "xprop", ManagerProgram(manager)})
        if (Tool(tool).isEmpty()) {
            QTest::qSkip(qPrintable(QStringLiteral("%1 is not installed").arg(tool)), __FILE__,
                         __LINE__);
            return true;
        }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Manager)

class MainWindowFrameTest : public QObject {
    Q_OBJECT

private slots:
    // The client area below the menu bar holds the board and the log whole; the outer size is
    // 635 x 447 (457 at large fonts) where the frame leaves that room, else larger in the short
    // axis by what is missing and no more; the window stands centred or at the saved place, and
    // "S&ave Settings" writes where its visible frame is.
    void mainWindowFrame_data() {
        QTest::addColumn<Manager>("manager");
        QTest::addColumn<bool>("largeFonts");
        QTest::addColumn<QPoint>("savedPlace");

        // A 1280 x 1024 screen; 15 twips per pixel, 12 with large fonts. No saved place is
        // (-1, -1): the window is centred.
        const QPoint centred(-1, -1);
        const QPoint saved(100, 80);
        QTest::newRow("no window manager") << Manager::None << false << centred;
        QTest::newRow("no window manager, large fonts") << Manager::None << true << centred;
        QTest::newRow("no window manager, saved place") << Manager::None << false << saved;
        QTest::newRow("twm") << Manager::Twm << false << centred;
        QTest::newRow("twm, large fonts") << Manager::Twm << true << centred;
        QTest::newRow("twm, saved place") << Manager::Twm << false << saved;
        QTest::newRow("metacity") << Manager::Metacity << false << centred;
        QTest::newRow("metacity, large fonts") << Manager::Metacity << true << centred;
        QTest::newRow("metacity, saved place") << Manager::Metacity << false << saved;
        QTest::newRow("openbox placing at the corner, saved place")
            << Manager::OpenboxCorner << false << saved;
        QTest::newRow("openbox placing at the corner without a frame, saved place")
            << Manager::OpenboxBareCorner << false << saved;
    }

    void mainWindowFrame() {
        QFETCH(Manager, manager);
        QFETCH(bool, largeFonts);
        QFETCH(QPoint, savedPlace);
        if (ToolsMissing(manager))
            return;
        const bool withManager = manager != Manager::None;
        const int twips = largeFonts ? 12 : 15;
        const int outerHeight = largeFonts ? 457 : 447;

        XServer server;
        const QString failure = server.Start(manager);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QTemporaryDir config;
        const QString settings = config.filePath("orvik.ini");
        if (savedPlace.x() >= 0) {
            QFile file(settings);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral("[Window Position]\r\nXPos= %1\r\nYPos= %2\r\n")
                           .arg(savedPlace.x() * twips)
                           .arg(savedPlace.y() * twips)
                           .toLatin1());
        }

        OrvikProcess orvik(server, config.path(), largeFonts);
        QVERIFY(orvik.WaitFor("shown Halvex"));
        const int menuBar = orvik.MenuBarHeight();
        QVERIFY(menuBar > 0);

        // What the frame that the window manager put around the window leaves of 635 x 447 sets
        // the size the window must have; the window fits itself to the frame once it is known.
        auto expected = [&](const Seen& seen) {
            const QSize frame = seen.Outer.size() - seen.Client.size();
            const QSize outer(std::max(OuterWidth, RoomWidth + frame.width()),
                              std::max(outerHeight, RoomHeight + menuBar + frame.height()));
            const QPoint place = savedPlace.x() >= 0 ? savedPlace
                                                     : QPoint(Half(1280 - outer.width()),
                                                              Half(1024 - outer.height()));
            return QRect(place, outer);
        };
        const std::optional<Seen> seen =
            WatchWindow(server, "Halvex", withManager,
                        [&](const Seen& now) { return now.Outer == expected(now); });
        QVERIFY(seen);
        QCOMPARE(seen->Framed, withManager);
        QVERIFY2(seen->Client.width() >= RoomWidth && seen->Client.height() - menuBar >= RoomHeight,
                 qPrintable(QStringLiteral("%1 x %2 below the menu bar")
                                .arg(seen->Client.width())
                                .arg(seen->Client.height() - menuBar)));
        QCOMPARE(seen->Outer, expected(*seen));
        if (!withManager)
            QCOMPARE(seen->Outer.size(), QSize(OuterWidth, outerHeight));

        orvik.Command("menu S&ave Settings");
        QVERIFY(orvik.WaitFor("chosen S&ave Settings"));
        QCOMPARE(SettingsLine(settings, "XPos"), QByteArray::number(seen->Outer.x() * twips));
        QCOMPARE(SettingsLine(settings, "YPos"), QByteArray::number(seen->Outer.y() * twips));
        // Still where it was: nothing moved it after the frame was known.
        QCOMPARE(server.Window("Halvex")->Outer, seen->Outer);
        QVERIFY(orvik.Close());
    }
};

class DialogFrameTest : public QObject {
    Q_OBJECT

private slots:
    // Every window opened from the main window's menus stands with its visible frame centred on
    // the main window's, within 2 px.
    void dialogsCentredOnMain_data() {
        QTest::addColumn<Manager>("manager");
        QTest::newRow("no window manager") << Manager::None;
        QTest::newRow("twm") << Manager::Twm;
        QTest::newRow("metacity") << Manager::Metacity;
    }

    void dialogsCentredOnMain() {
        QFETCH(Manager, manager);
        if (ToolsMissing(manager))
            return;
        const bool withManager = manager != Manager::None;
        XServer server;
        const QString failure = server.Start(manager);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QTemporaryDir config;
        OrvikProcess orvik(server, config.path(), false);
        QVERIFY(orvik.WaitFor("shown Halvex"));
        // The main window in its final place: centred on the screen.
        const std::optional<Seen> main =
            WatchWindow(server, "Halvex", withManager, [](const Seen& now) {
                return now.Outer.topLeft() == Centred(now.Outer.size());
            });
        QVERIFY(main);
        QCOMPARE(main->Outer.topLeft(), Centred(main->Outer.size()));

        struct Dialog {
            const char* Menu;
            const char* Title;
            const char* Button;
            std::optional<bool> Framed;
        };
        const Dialog dialogs[] = {
            {"About", "About Halvex", "OK", true},
            {"Network Setup", "Halvex Network Setup", "Cancel", true},
            {"VeskChat Location", "VeskChat Server URL (Include HTTP://)", "Cancel", true},
            {"1 &Player Game", "Game Setup", "Cancel", true},
            // Borderless: a window manager may still frame it, or not.
            {"Piece Description", "Piece Description", "Return to Game", std::nullopt},
        };
        for (const Dialog& dialog : dialogs) {
            orvik.Command(QByteArray("menu ") + dialog.Menu);
            QVERIFY2(orvik.WaitFor(QByteArray("shown ") + dialog.Title), dialog.Title);
            auto offCentre = [&](const Seen& now) {
                const QPoint off = now.Outer.center() - main->Outer.center();
                return std::max(std::abs(off.x()), std::abs(off.y()));
            };
            const std::optional<Seen> seen = WatchWindow(
                server, dialog.Title,
                dialog.Framed ? std::optional<bool>(withManager && *dialog.Framed) : std::nullopt,
                [&](const Seen& now) { return offCentre(now) <= 2; });
            QVERIFY2(seen, dialog.Title);
            QVERIFY2(
                offCentre(*seen) <= 2,
                qPrintable(QStringLiteral("%1 at %2,%3 %4 x %5, the main window at %6,%7 %8 x %9")
                               .arg(dialog.Title)
                               .arg(seen->Outer.x())
                               .arg(seen->Outer.y())
                               .arg(seen->Outer.width())
                               .arg(seen->Outer.height())
                               .arg(main->Outer.x())
                               .arg(main->Outer.y())
                               .arg(main->Outer.width())
                               .arg(main->Outer.height())));
            orvik.Command(QByteArray("press ") + dialog.Button);
            QVERIFY2(orvik.WaitFor(QByteArray("chosen ") + dialog.Menu), dialog.Title);
        }
        QVERIFY(orvik.Close());
    }
};

ORVIK_TEST(MainWindowFrameTest)
ORVIK_TEST(DialogFrameTest)
#include "tst_windowmanager.moc"
