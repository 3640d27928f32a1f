#pragma once

#include "Declarations.h"

#include <QDialog>
#include <QSize>
#include <QString>

class QLabel;
class QPushButton;
class QTimer;
class Wave;

namespace Orvik {

// What tells one notice from another: its picture and size, its button, its sound.
struct NoticeLayout {
    QString Picture;
    QSize Size;
    int ButtonTop = 0;
    QString Caption;
    // The caption when the game-over notice tells a stalemate; empty for the check notices.
    QString StaleMateCaption;
    // A path inside the program folder, written with backslashes.
    QString SoundFile;
    // 0 starts the sound at load; otherwise the sound timer starts it after this many ms.
    int SoundDelay = 0;
    int ErrorDelay = 0;

    static NoticeLayout CheckNotice(const QString& picture);
    static NoticeLayout CheckMateNotice(const QString& picture);
};

// A check, checkmate or stalemate notice: a borderless picture window with one button that
// the user can press only once the notice's sound is over, sound is off or failed, or the error
// timer has run out. The caller shows it with exec(); "OK" unloads it. Escape and the close box
// do nothing, as the button is the only way out.
//
// Every showing is a load: the window takes its size, disables its button, centres itself over
// the main window and starts its timers and its sound.
class NoticeWindow : public QDialog {
    Q_OBJECT
public:
    ~NoticeWindow() override;

    void Form_Load();
    void Form_Unload();
    void cmdOK_Click();
    void MMSndNotice_PlayDone();
    void TimerSound_Timer();
    void TimerError_Timer();

    // Escape and the close box end here and change nothing.
    void reject() override;

    Declarations& Decl;
    QLabel* imgNotice = nullptr;
    QPushButton* cmdOK = nullptr;
    // Gone once the notice is unloaded, so no sound of it outlives the window.
    Wave* MMSndNotice = nullptr;
    QTimer* TimerError = nullptr;
    // Game-over notices only: starts their sound half a second after the load.
    QTimer* TimerSound = nullptr;

protected:
    NoticeWindow(Declarations& declarations, QWidget* mainWindow, const NoticeLayout& layout);
    void showEvent(QShowEvent* event) override;

private:
    void MakeSoundPlayer();
    void StartSound();
    void SoundFailed();

    NoticeLayout Layout;
    QWidget* MainWindow = nullptr;
};

} // namespace Orvik
