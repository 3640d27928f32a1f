/*
 * Centres a window by its outer frame on the full screen geometry.
 */
#include "CenterOnScreen.h"

#include "CenterHalf.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CenterOnScreen(QWidget& form) {
    // Falls back to the primary screen; with no screen at all the window stays put.
    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QRect outer = form.frameGeometry();
    form.move(area.x() + CenterHalf(area.width() - outer.width()),
              area.y() + CenterHalf(area.height() - outer.height()));
}
