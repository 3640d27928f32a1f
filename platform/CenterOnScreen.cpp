/*
 * Centres a window's frame on its screen by giving PlaceFrame a callback that turns the frame's
 * outer size into a top-left corner.
 */
#include "CenterOnScreen.h"

#include "CenterHalf.h"
#include "PlaceFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CenterOnScreen(QWidget& form) {
    PlaceFrame(form, [&form](QSize outer) {
        const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return form.frameGeometry().topLeft();
        const QRect area = screen->geometry();
        // Adding the screen's own corner matters on a second monitor: origin 1920, width 1920 and
        // frame 800 give 1920 + 560 = 2480.
        return area.topLeft() + QPoint(CenterHalf(area.width() - outer.width()),
                                       CenterHalf(area.height() - outer.height()));
    });
}
