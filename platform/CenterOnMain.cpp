#include "CenterOnMain.h"

#include "CenterHalf.h"
#include "PlaceFrame.h"
#include "VisibleFrame.h"

#include <QWidget>

void CenterOnMain(QWidget& form, const QWidget& mainWindow) {
    // The main window's frame foretells the one the same window manager puts around this window,
    // so that it opens where it belongs rather than moving there once framed.
    const std::optional<FrameReading> mainFrame = ReadFrame(mainWindow);
    const bool decorated = !form.windowFlags().testFlag(Qt::FramelessWindowHint);
    PlaceFrame(
        form,
        [&mainWindow](QSize outer) {
            const QRect main = VisibleFrameGeometry(mainWindow);
            return main.topLeft() + QPoint(CenterHalf(main.width() - outer.width()),
                                           CenterHalf(main.height() - outer.height()));
        },
        mainFrame && decorated ? mainFrame->Frame : QMargins());
}
