/*
 * Reports windows on standard output and closes the main window on command from standard input.
 * The constructor installs an application-wide event filter and a notifier on standard input, so
 * both directions work from the event loop.
 */
#include "TestControl.h"

#include "frmMain.h"

#include <QApplication>
#include <QEvent>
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
            // The mark stays on the window, so a later expose is not reported again.
            window->setProperty("orvikReported", true);
            std::printf("shown %s\n", window->title().toUtf8().constData());
            std::fflush(stdout);
        }
    }
    return QObject::eventFilter(watched, event);
}

void TestControl::ReadCommand() {
    char buffer[256];
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) {
        // At end of input the descriptor stays readable, and the notifier would fire without end.
        Input->setEnabled(false);
        return;
    }
    if (std::string(buffer, static_cast<std::size_t>(count)).find("close") == std::string::npos)
        return;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<frmMain*>(window); main && main->isVisible())
            main->close();
}

} // namespace Orvik
