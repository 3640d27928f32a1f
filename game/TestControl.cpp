/*
 * Lets another process watch and drive the running program over standard output and input. An
 * application-wide event filter reports windows as they appear, while a socket notifier feeds
 * input into a buffer that is cut into lines, each run from the event loop against the visible
 * main window. Commands that find no target are dropped without an answer.
 */
#include "TestControl.h"

#include "frmMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace Orvik {

bool TestControl::Wanted() {
    return qEnvironmentVariable("ORVIK_TEST_CONTROL") == "1";
}

TestControl::TestControl(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
    Input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(Input, &QSocketNotifier::activated, this, &TestControl::ReadCommand);
}

bool TestControl::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched->isWindowType()) {
        auto* window = static_cast<QWindow*>(watched);
        if (window->isExposed() && !window->property("orvikReported").toBool()) {
            window->setProperty("orvikReported", true);
            std::printf("shown %s\n", window->title().toUtf8().constData());
            // Standard output to a pipe is fully buffered, so without the flush a waiting reader
            // would see nothing yet.
            std::fflush(stdout);
        }
    }
    return QObject::eventFilter(watched, event);
}

void TestControl::ReadCommand() {
    char buffer[256];
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // End of input keeps the descriptor readable, so a notifier left enabled would fire without
    // end.
    if (count <= 0) {
        Input->setEnabled(false);
        return;
    }
    Pending.append(buffer, count);
    for (qsizetype end = Pending.indexOf('\n'); end >= 0; end = Pending.indexOf('\n')) {
        const QString command = QString::fromUtf8(Pending.left(end)).trimmed();
        // The line leaves the buffer before it runs, because a command can open a modal window
        // whose nested event loop enters ReadCommand again; left in place, it would run twice.
        Pending.remove(0, end + 1);
        RunCommand(command);
    }
}

void TestControl::RunCommand(const QString& command) {
    frmMain* main = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<frmMain*>(window); candidate && candidate->isVisible())
            main = candidate;
    if (!main)
        return;
    if (command == QLatin1String("close")) {
        main->close();
        return;
    }
    if (command == QLatin1String("menubar")) {
        std::printf("menubar %d\n", main->menuBar()->height());
        std::fflush(stdout);
        return;
    }
    const QString press = QStringLiteral("press ");
    if (command.startsWith(press)) {
        const QString caption = command.mid(press.size());
        if (QWidget* modal = QApplication::activeModalWidget())
            for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
                if (button->text() == caption && button->isVisible() && button->isEnabled()) {
                    std::printf("pressed %s\n", caption.toUtf8().constData());
                    std::fflush(stdout);
                    button->click();
                    return;
                }
        return;
    }
    const QString menu = QStringLiteral("menu ");
    if (!command.startsWith(menu))
        return;
    const QString caption = command.mid(menu.size());
    for (QAction* entry : main->findChildren<QAction*>())
        if (entry->text() == caption) {
            // For a modal window the handler returns only when that window closes: after "menu
            // About", a "press OK" is read in the nested loop, and "pressed OK" comes out before
            // "chosen About".
            entry->trigger();
            std::printf("chosen %s\n", caption.toUtf8().constData());
            std::fflush(stdout);
            return;
        }
}

} // namespace Orvik
