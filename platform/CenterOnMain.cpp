/*
 * Adds half the leftover room to the main window's corner; a larger form gets a negative offset.
 */
#include "CenterOnMain.h"

#include "CenterHalf.h"

#include <QWidget>

void CenterOnMain(QWidget& form, const QWidget& mainWindow) {
    const QRect main = mainWindow.frameGeometry();
    const QRect outer = form.frameGeometry();
    form.move(main.x() + CenterHalf(main.width() - outer.width()),
              main.y() + CenterHalf(main.height() - outer.height()));
}
