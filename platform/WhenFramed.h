#pragma once

#include <functional>

class QWidget;

// Whether the shown window's outer frame is known: a window manager has put its frame around it
// (or the platform draws one of its own). Before the window is shown, and on a screen without a
// window manager, the outer frame is the client area itself.
bool IsFramed(const QWidget& window);

// Runs `then` once the window's frame is known: at once when it already is, else when the window
// is shown with a frame, or when the window manager's framing moves or resizes the shown
// window's client area (as it does for a window placed before it was shown: the frame goes where
// the window was asked to be, and the client area inside it). Several calls for one window run in
// the order they were made. Without a window manager `then` never runs.
void WhenFramed(QWidget& window, std::function<void()> then);
