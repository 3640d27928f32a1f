#include "CenterOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace Orvik {

void CenterOnScreen(QWidget& form) {
    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QRect outer = form.frameGeometry();
    // Halved in single precision as the placement always was; the half pixel is rounded.
    const float left = static_cast<float>(area.width() - outer.width()) / 2.0f;
    const float top = static_cast<float>(area.height() - outer.height()) / 2.0f;
    form.move(area.x() + static_cast<int>(std::lround(left)),
              area.y() + static_cast<int>(std::lround(top)));
}

} // namespace Orvik
