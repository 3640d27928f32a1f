#include "WhenFramed.h"

#include <QEvent>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

const char* const WaitName = "orvikFrameWait";

// Watches one window until its frame is known, then runs what waited for it, in order.
class FrameWait : public QObject {
public:
    explicit FrameWait(QWidget& window) : QObject(&window), Window(window) {
        setObjectName(QLatin1String(WaitName));
        window.installEventFilter(this);
    }

    std::vector<std::function<void()>> Then;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched != &Window || Done ||
            (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize) ||
            !IsFramed(Window))
            return false;
        Done = true;
        Window.removeEventFilter(this);
        setObjectName(QString());
        const auto then = std::move(Then);
        for (const auto& step : then)
            step();
        deleteLater();
        return false;
    }

private:
    QWidget& Window;
    bool Done = false;
};

} // namespace

bool IsFramed(const QWidget& window) {
    return window.isVisible() && window.frameGeometry().size() != window.geometry().size();
}

void WhenFramed(QWidget& window, std::function<void()> then) {
    if (IsFramed(window)) {
        then();
        return;
    }
    auto* wait = static_cast<FrameWait*>(
        window.findChild<QObject*>(QLatin1String(WaitName), Qt::FindDirectChildrenOnly));
    if (!wait)
        wait = new FrameWait(window);
    wait->Then.push_back(std::move(then));
}
