#include "PlaceFrame.h"

#include "VisibleFrame.h"
#include "WhenFramed.h"

#include <QEvent>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <optional>
#include <utility>

namespace {

const char* const CorrectionName = "orvikFrameCorrection";
// The place last asked for a window not yet framed.
const char* const AskedName = "orvikFrameAsked";

// A window manager that answers at all answers a request within this time; its answer may come
// in several steps, and the frame is read once they have been quiet for a while, so that a step
// on the way is not taken for the answer.
constexpr int AnswerLimit = 300;
constexpr int QuietTime = 60;
// Requests after the first, for managers whose answer is off by a fixed amount.
constexpr int Corrections = 3;

// The window manager puts the frame where the request says; before the window exists the place
// is kept for its first showing. A window whose size hints still ask to keep its client area
// where it is put is asked for the client area's place, inside the frame `frame` foretells.
void RequestFrameAt(QWidget& window, QPoint topLeft, QMargins frame = {}) {
    QWindow* handle = window.windowHandle();
    if (!handle || !handle->handle())
        window.move(topLeft);
    else if (PlacedByFrame(window) || IsFramed(window))
        handle->setFramePosition(topLeft);
    else
        window.setGeometry(QRect(topLeft + QPoint(frame.left(), frame.top()), window.size()));
}

// Keeps asking until the visible frame is where it should be: each request moves the last one by
// what the frame still lacks, so that a manager that shifts every request by the same amount is
// met after one more. The frame is read only while the window has the size it was given: while
// the manager is still resizing it, its frame and its client area may disagree.
class FrameCorrection : public QObject {
public:
    FrameCorrection(QWidget& window, std::function<QPoint(QSize)> where)
        : QObject(&window), Window(window) {
        setObjectName(QLatin1String(CorrectionName));
        Answer.setSingleShot(true);
        connect(&Answer, &QTimer::timeout, this, &FrameCorrection::Check);
        window.installEventFilter(this);
        Restart(std::move(where));
    }

    void Restart(std::function<QPoint(QSize)> where) {
        Where = std::move(where);
        // A request still unanswered is answered first: the window read now would be the one
        // before it, and asked again from there.
        if (Answer.isActive())
            return;
        Requested.reset();
        Left = Corrections;
        SizeWaited = false;
        Check();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &Window && Answer.isActive() &&
            (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            Answer.start(QuietTime);
        return false;
    }

private:
    void Check() {
        const std::optional<FrameReading> reading = ReadFrame(Window);
        if (!reading || Left < 0) {
            Finish();
            return;
        }
        if (reading->Client.size() != Window.size() && !SizeWaited) {
            SizeWaited = true;
            Answer.start(AnswerLimit);
            return;
        }
        const QPoint target = Where(Window.size().grownBy(reading->Frame));
        const QPoint seen = reading->Outer().topLeft();
        if (seen == target) {
            Finish();
            return;
        }
        Requested = Requested ? *Requested + (target - seen) : target;
        --Left;
        RequestFrameAt(Window, *Requested);
        Answer.start(AnswerLimit);
    }

    void Finish() {
        Answer.stop();
        Window.removeEventFilter(this);
        setObjectName(QString());
        deleteLater();
    }

    QWidget& Window;
    std::function<QPoint(QSize)> Where;
    QTimer Answer;
    std::optional<QPoint> Requested;
    int Left = 0;
    bool SizeWaited = false;
};

void PlaceFramed(QWidget& window, std::function<QPoint(QSize)> where) {
    window.setProperty(AskedName, QVariant());
    auto* correction = static_cast<FrameCorrection*>(
        window.findChild<QObject*>(QLatin1String(CorrectionName), Qt::FindDirectChildrenOnly));
    if (correction)
        correction->Restart(std::move(where));
    else
        new FrameCorrection(window, std::move(where));
}

} // namespace

void PlaceFrame(QWidget& window, std::function<QPoint(QSize)> where, QMargins expected) {
    if (IsFramed(window)) {
        PlaceFramed(window, where);
        return;
    }
    // Asking again for the place already asked for, while the window manager is framing the
    // window, can be read against a frame half made.
    const QPoint place = where(window.size().grownBy(expected));
    const QVariant asked = window.property(AskedName);
    if (!asked.isValid() || asked.toPoint() != place) {
        window.setProperty(AskedName, place);
        RequestFrameAt(window, place, expected);
    }
    WhenFramed(window, [&window, where = std::move(where)] { PlaceFramed(window, where); });
}
