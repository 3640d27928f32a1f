#pragma once

#include "NoticeWindow.h"

namespace Orvik {

// Red has no safe move, checkmated or stalemated: a blue wizard strikes a red king.
class frmCheckMateRed : public NoticeWindow {
    Q_OBJECT
public:
    frmCheckMateRed(Declarations& declarations, QWidget* mainWindow);

    // The notice's timers under their own names.
    QTimer* const TimerSoundCheckMateRed;
    QTimer* const TimerErrorCheckMateRed;
};

} // namespace Orvik
