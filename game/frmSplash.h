#pragma once

#include "Declarations.h"

#include <QWidget>
#include <memory>

class QLabel;
class QTimer;
class Wave;

namespace Orvik {

class frmMain;

// The splash window: reads the settings and the command line, plays the splash sound, and once
// the sound has ended (or three seconds have passed with sound off) loads and shows the main
// window into mainWindow and closes itself.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    frmSplash(Declarations& declarations, std::unique_ptr<frmMain>& mainWindow,
              QWidget* parent = nullptr);
    ~frmSplash() override;

    void Form_Load();
    void LoadInitFile();
    void ProcessCommands();
    void ProcessCommands(const QString& commandLine);
    void SNDSplash();
    void MMSnd1_PlayDone();
    void Timer1_Timer();

    // The longest wait, in seconds, for a splash sound that never reports its end.
    double SoundWaitLimit = 10.0;

    Declarations& Decl;
    QLabel* ImgSplash = nullptr;
    Wave* MMSnd1 = nullptr;
    QTimer* Timer1 = nullptr;
    Flag SoundDone = 0;

private:
    std::unique_ptr<frmMain>& MainWindow;
    double SoundStart = 0.0;
};

} // namespace Orvik
