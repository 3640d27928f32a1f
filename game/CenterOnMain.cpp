/*
 * Centres a form's frame on the main window's frame: widths of 800 and 301 leave 249.5 on each
 * side, which rounds to an offset of 250.
 */
#include "CenterOnMain.h"

#include <QWidget>

#include <cmath>

namespace Orvik {

void CenterOnMain(QWidget& form, const QWidget& mainWindow) {
    const QRect main = mainWindow.frameGeometry();
    const QRect outer = form.frameGeometry();
    const float left = static_cast<float>(main.width() - outer.width()) / 2.0f;
    const float top = static_cast<float>(main.height() - outer.height()) / 2.0f;
    form.move(main.x() + static_cast<int>(std::lround(left)),
              main.y() + static_cast<int>(std::lround(top)));
}

} // namespace Orvik
