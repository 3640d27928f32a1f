#pragma once

#include <QObject>

class QSocketNotifier;

namespace Orvik {

// A hook for process-level tests and start-up benchmarks, active only when ORVIK_TEST_CONTROL=1
// is in the environment: it prints "shown <title>" on standard output when a window first
// appears on the screen. It reads commands from standard input, one a line: "close" closes the
// main window through its ordinary close, exactly as its title bar's close box does; "menu
// <caption>" chooses the main window's menu entry of that caption (as "S&ave Settings" is
// written) as a click on it would, and answers "chosen <caption>" once its handler has run;
// "press <caption>" clicks the enabled button of that caption in the open modal window, saying
// "pressed <caption>" first; "menubar" answers "menubar <height>" with the menu bar's height in
// pixels.
class TestControl : public QObject {
    Q_OBJECT
public:
    static bool Wanted();
    explicit TestControl(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadCommand();

    void RunCommand(const QString& command);

    QSocketNotifier* Input = nullptr;
    QByteArray Pending;
};

} // namespace Orvik
