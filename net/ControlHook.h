#pragma once

#include <QObject>

#include <functional>

class QWidget;

// A control's key and focus events as the game's handlers take them. A key press counts when it
// types a character (Qt gives it a text): the handler gets the character's code and drops the
// key by setting it to 0. The hook belongs to its control and ends with it.
class ControlHook : public QObject {
    Q_OBJECT
public:
    using KeyPress = std::function<void(int& KeyAscii)>;
    using GotFocus = std::function<void()>;

    // The handler runs before the control sees the key, and may drop it.
    static void OnKeyPress(QWidget& control, KeyPress handler);
    // The control handles the key first (a button pressed by the space bar is released properly
    // when the handler moves the focus away); the handler cannot drop it.
    static void AfterKeyPress(QWidget& control, KeyPress handler);
    // Runs once the control has taken the focus and done its own work of getting it.
    static void AfterGotFocus(QWidget& control, GotFocus handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ControlHook(QWidget& control);
    static ControlHook& Of(QWidget& control);
    bool Redeliver(QObject* watched, QEvent* event);

    KeyPress Before;
    KeyPress After;
    GotFocus Focus;
    bool Redelivering = false;
};
