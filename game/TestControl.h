#pragma once

#include <QObject>

class QSocketNotifier;

namespace Orvik {

// A hook for process-level tests and start-up benchmarks, active only when ORVIK_TEST_CONTROL=1
// is in the environment: it prints "shown <title>" on standard output when a window first
// appears on the screen, and on the line "close" read from standard input it closes the main
// window through its ordinary close, exactly as its title bar's close box does.
class TestControl : public QObject {
    Q_OBJECT
public:
    static bool Wanted();
    explicit TestControl(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadCommand();

    QSocketNotifier* Input = nullptr;
};

} // namespace Orvik
