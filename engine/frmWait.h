#pragma once

#include "Declarations.h"

#include <QWidget>

class QCloseEvent;
class QLabel;
class QProgressBar;
class QTimer;

namespace Orvik {

// The borderless panel that asks the player to wait while the engine thinks: the level's time
// in lblLevelInfo and a bar that fills once a second. The engine run shows it without waiting
// and destroys it when the answer is in; nothing else closes it.
class frmWait : public QWidget {
    Q_OBJECT
public:
    // Centred over mainWindow, which stays its owner so that it keeps above it.
    frmWait(Declarations& declarations, QWidget& mainWindow);
    ~frmWait() override;

    void Form_Load();
    void Form_Unload();
    void TimerStart_Timer();
    void Timer_Timer();

    Declarations& Decl;
    QLabel* picBackground = nullptr;
    QLabel* lblLevelInfo = nullptr;
    QProgressBar* Gauge = nullptr;
    QTimer* TimerStart = nullptr;
    QTimer* Timer = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget& MainWindow;
};

} // namespace Orvik
