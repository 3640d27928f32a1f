#include "WhenFramed.h"

#include "VisibleFrame.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

const char* const WaitName = "orvikFrameWait";

// How long a window manager that states its frames may take to state this one's once the
// window sits in a frame window.
constexpr int StatementGrace = 750;

// Watches one window until its frame is known, then runs what waited for it, in order.
class FrameWait : public QObject, public QAbstractNativeEventFilter {
public:
    explicit FrameWait(QWidget& window) : QObject(&window), Window(window) {
        setObjectName(QLatin1String(WaitName));
        window.installEventFilter(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
        Grace.setSingleShot(true);
        Grace.setInterval(StatementGrace);
        connect(&Grace, &QTimer::timeout, this, [this] { Settle(FrameEvidence::AnyFrame); });
        // A window already in a frame window that its manager does not describe sends no news.
        Schedule();
    }

    ~FrameWait() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    std::vector<std::function<void()>> Then;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (!Done && TellsOfFrame(eventType, message, Window))
            Schedule();
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == &Window && !Done &&
            (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize))
            Schedule();
        return false;
    }

private:
    // The display server's news is read once the toolkit has taken it in too, so that the steps
    // that run see the window as it now is.
    void Schedule() {
        if (Scheduled)
            return;
        Scheduled = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                Scheduled = false;
                Settle(FrameEvidence::Stated);
            },
            Qt::QueuedConnection);
    }

    void Settle(FrameEvidence evidence) {
        if (Done)
            return;
        if (!ReadFrame(Window, evidence)) {
            if (evidence == FrameEvidence::Stated && !Grace.isActive() &&
                ReadFrame(Window, FrameEvidence::AnyFrame))
                Grace.start();
            return;
        }
        Done = true;
        Grace.stop();
        Window.removeEventFilter(this);
        QCoreApplication::instance()->removeNativeEventFilter(this);
        setObjectName(QString());
        const auto then = std::move(Then);
        for (const auto& step : then)
            step();
        deleteLater();
    }

    QWidget& Window;
    QTimer Grace;
    bool Scheduled = false;
    bool Done = false;
};

} // namespace

bool IsFramed(const QWidget& window) {
    return ReadFrame(window, FrameEvidence::Stated).has_value();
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
