/*
 * Builds Blue's check notice from the check layout and names the error timer, which the base
 * constructor has already made.
 */
#include "frmCheckBlue.h"

#include <QTimer>

namespace Orvik {

frmCheckBlue::frmCheckBlue(Declarations& declarations, QWidget* mainWindow)
    : NoticeWindow(declarations, mainWindow,
                   NoticeLayout::CheckNotice(QStringLiteral(":/art/frmCheckBlue.png"))),
      TimerErrorCheckBlue(TimerError) {
    TimerErrorCheckBlue->setObjectName(QStringLiteral("TimerErrorCheckBlue"));
}

} // namespace Orvik
