#pragma once

#include "NoticeWindow.h"

namespace Orvik {

// Blue has no safe move, checkmated or stalemated: a red wizard strikes a blue king.
class frmCheckMateBlue : public NoticeWindow {
    Q_OBJECT
public:
    frmCheckMateBlue(Declarations& declarations, QWidget* mainWindow);

    // The notice's timers under their own names.
    QTimer* const TimerSoundCheckMateBlue;
    QTimer* const TimerErrorCheckMateBlue;
};

} // namespace Orvik
