#pragma once

#include "NoticeWindow.h"

namespace Orvik {

// Red is in check: a blue wizard beside a red tick.
class frmCheckRed : public NoticeWindow {
    Q_OBJECT
public:
    frmCheckRed(Declarations& declarations, QWidget* mainWindow);

    // The notice's timers under their own names.
    QTimer* const TimerErrorCheckRed;
};

} // namespace Orvik
