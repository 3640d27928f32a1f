#include "CenterOnScreen.h"

#include "CenterHalf.h"
#include "WhenFramed.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

void PlaceOnScreen(QWidget& form) {
    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QRect outer = form.frameGeometry();
    form.move(area.x() + CenterHalf(area.width() - outer.width()),
              area.y() + CenterHalf(area.height() - outer.height()));
}

} // namespace

void CenterOnScreen(QWidget& form) {
    PlaceOnScreen(form);
    // Until the window manager has framed the window its outer size is its client area alone;
    // the middle is worked out again once the frame is known.
    if (!IsFramed(form))
        WhenFramed(form, [&form] { PlaceOnScreen(form); });
}
