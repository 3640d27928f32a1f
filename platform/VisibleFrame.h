#pragma once

#include <QMargins>
#include <QRect>

#include <optional>

class QByteArray;
class QWidget;

// A shown window as the screen shows it: its client area and the window manager's visible frame
// around it, border included. Invisible resize borders, which some window managers lay around
// their frames, are not part of it.
struct FrameReading {
    QRect Client;
    QMargins Frame;
    QRect Outer() const { return Client.marginsAdded(Frame); }
};

// How far a frame must have come to count as known.
enum class FrameEvidence {
    // Only what the window manager says its frame adds, where it says so at all: such a manager
    // may put the window into a frame of its own before it has told that frame's visible part.
    Stated,
    // Also the window that the window manager put around the window, whether or not it says
    // what of it is visible.
    AnyFrame
};

// The window's reading, read from the display server now; none while the window is hidden or no
// window manager has framed it (which, without a window manager, is for ever).
std::optional<FrameReading> ReadFrame(const QWidget& window,
                                      FrameEvidence evidence = FrameEvidence::AnyFrame);

// Whether the window manager takes a request for the window's place as the place of its frame,
// as it does unless the window's size hints ask for its client area to stay where it is put (the
// toolkit writes them with each request): true before the window exists.
bool PlacedByFrame(const QWidget& window);

// Whether a native event of the display server tells of a change to the window's place, size,
// parent window, mapping or properties: a sign that its frame may have come.
bool TellsOfFrame(const QByteArray& eventType, const void* message, const QWidget& window);

// The outer rectangle of the window's visible frame where it is known, else the toolkit's idea
// of it (the client area alone before the window is framed).
QRect VisibleFrameGeometry(const QWidget& window);
