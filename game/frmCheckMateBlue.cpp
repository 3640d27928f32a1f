/*
 * Builds Blue's game-over notice from the checkmate layout and names its two timers.
 */
#include "frmCheckMateBlue.h"

#include <QTimer>

namespace Orvik {

frmCheckMateBlue::frmCheckMateBlue(Declarations& declarations, QWidget* mainWindow)
    : NoticeWindow(declarations, mainWindow,
                   NoticeLayout::CheckMateNotice(QStringLiteral(":/art/frmCheckMateBlue.png"))),
      TimerSoundCheckMateBlue(TimerSound), TimerErrorCheckMateBlue(TimerError) {
    // Not null here: the layout's 500 ms sound delay makes the base create it.
    TimerSoundCheckMateBlue->setObjectName(QStringLiteral("TimerSoundCheckMateBlue"));
    TimerErrorCheckMateBlue->setObjectName(QStringLiteral("TimerErrorCheckMateBlue"));
}

} // namespace Orvik
