/*
 * Filters a control's events to run stored handlers before or after the control's own handling.
 * The static setters share one hook per control, and a new handler replaces the earlier one of its
 * kind. For an after handler, eventFilter sends the event on itself, runs the handler and reports
 * the event as consumed, so that the control does not get it twice.
 */
#include "ControlHook.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// The code of the character a key press types, 0 when it types none (arrows, function keys,
// a modifier alone).
int TypedCode(const QKeyEvent& key) {
    const QString text = key.text();
    return text.isEmpty() ? 0 : text.at(0).unicode();
}

} // namespace

ControlHook::ControlHook(QWidget& control) : QObject(&control) {
    control.installEventFilter(this);
}

ControlHook& ControlHook::Of(QWidget& control) {
    if (auto* hook = control.findChild<ControlHook*>(QString(), Qt::FindDirectChildrenOnly))
        return *hook;
    return *new ControlHook(control);
}

void ControlHook::OnKeyPress(QWidget& control, KeyPress handler) {
    Of(control).Before = std::move(handler);
}

void ControlHook::AfterKeyPress(QWidget& control, KeyPress handler) {
    Of(control).After = std::move(handler);
}

void ControlHook::AfterGotFocus(QWidget& control, GotFocus handler) {
    Of(control).Focus = std::move(handler);
}

bool ControlHook::Redeliver(QObject* watched, QEvent* event) {
    Redelivering = true;
    QCoreApplication::sendEvent(watched, event);
    Redelivering = false;
    return true;
}

bool ControlHook::eventFilter(QObject* watched, QEvent* event) {
    // An event sent by Redeliver comes through this filter again and must pass, or it would be
    // redelivered without end.
    if (Redelivering || watched != parent())
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        int code = TypedCode(*key);
        if (code == 0)
            return false;
        if (Before) {
            // Only a 0 written back has an effect; any other change leaves the key as typed.
            Before(code);
            if (code == 0) {
                key->accept();
                return true;
            }
        }
        if (After) {
            // The control and, when it ignores the key, its parents see it first.
            const KeyPress handler = After;
            Redeliver(watched, event);
            int typed = TypedCode(*key);
            handler(typed);
            key->accept();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::FocusIn && Focus) {
        const GotFocus handler = Focus;
        Redeliver(watched, event);
        handler();
        return true;
    }
    return false;
}
