/*
 * Builds Red's game-over notice from the checkmate layout and names its two timers.
 */
#include "frmCheckMateRed.h"

#include <QTimer>

namespace Orvik {

frmCheckMateRed::frmCheckMateRed(Declarations& declarations, QWidget* mainWindow)
    : NoticeWindow(declarations, mainWindow,
                   NoticeLayout::CheckMateNotice(QStringLiteral(":/art/frmCheckMateRed.png"))),
      TimerSoundCheckMateRed(TimerSound), TimerErrorCheckMateRed(TimerError) {
    // Not null, because the layout's sound delay of 500 ms is above 0.
    TimerSoundCheckMateRed->setObjectName(QStringLiteral("TimerSoundCheckMateRed"));
    TimerErrorCheckMateRed->setObjectName(QStringLiteral("TimerErrorCheckMateRed"));
}

} // namespace Orvik
