/*
 * Builds Red's check notice from the check layout and names the error timer, which the base
 * constructor has already made.
 */
#include "frmCheckRed.h"

#include <QTimer>

namespace Orvik {

frmCheckRed::frmCheckRed(Declarations& declarations, QWidget* mainWindow)
    : NoticeWindow(declarations, mainWindow,
                   NoticeLayout::CheckNotice(QStringLiteral(":/art/frmCheckRed.png"))),
      TimerErrorCheckRed(TimerError) {
    TimerErrorCheckRed->setObjectName(QStringLiteral("TimerErrorCheckRed"));
}

} // namespace Orvik
