#pragma once

#include <QMargins>
#include <QPoint>
#include <QSize>

#include <functional>

class QWidget;

// Puts the window's visible frame with its top-left corner where `where` says for the frame's
// outer size: at once, with the frame `expected` foretells while the window is not framed yet,
// and again once the window manager has framed it. A window manager that puts the frame
// elsewhere (one that places windows by a policy of its own, or one that takes the request as
// the client area's place) is corrected, a few times at most.
void PlaceFrame(QWidget& window, std::function<QPoint(QSize outer)> where, QMargins expected = {});
