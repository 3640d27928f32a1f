/*
 * Centres a window on its own screen, or on the primary one when it has none.
 */
#include "CenterOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Plexan {

void CenterOnScreen(QWidget& form) {
    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QRect outer = form.frameGeometry();
    // The area's origin is added because a second screen need not start at 0, 0.
    form.move(area.x() + (area.width() - outer.width()) / 2,
              area.y() + (area.height() - outer.height()) / 2);
}

} // namespace Plexan
