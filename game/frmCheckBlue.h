#pragma once

#include "NoticeWindow.h"

namespace Orvik {

// Blue is in check: a red wizard beside a blue tick.
class frmCheckBlue : public NoticeWindow {
    Q_OBJECT
public:
    frmCheckBlue(Declarations& declarations, QWidget* mainWindow);

    // The notice's timers under their own names.
    QTimer* const TimerErrorCheckBlue;
};

} // namespace Orvik
