#pragma once

#include <functional>

class QWidget;

// Whether the shown window's visible frame is known: a window manager has framed it. Before the
// window is shown, and on a screen without a window manager, it is not.
bool IsFramed(const QWidget& window);

// Runs `then` once the window's visible frame is known: at once when it already is, else as soon
// as the display server shows the window framed. A window manager that says what its frames add
// is given a moment to say it for this window before its frame window is taken as it stands.
// Several calls for one window run in the order they were made. Without a window manager `then`
// never runs.
void WhenFramed(QWidget& window, std::function<void()> then);
