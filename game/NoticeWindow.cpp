/*
 * Runs the picture notices from load through sound to unload, with a layout fixing what differs
 * between them. Showing the window leads to Form_Load, which disables the button, starts the error
 * timer and starts the sound, either at once or through the sound timer. The end of the sound, a
 * sound failure, sound being off or the error timer each enables the button, and its click unloads
 * the window and accepts the dialog.
 */
#include "NoticeWindow.h"

#include "CenterOnMain.h"
#include "InterfaceFont.h"
#include "Wave.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace Orvik {

NoticeLayout NoticeLayout::CheckNotice(const QString& picture) {
    return {.Picture = picture,
            .Size = QSize(284, 350),
            .ButtonTop = 300,
            .Caption = QStringLiteral("Check"),
            .StaleMateCaption = QString(),
            .SoundFile = QStringLiteral("\\data\\CheckWiz.wav"),
            .SoundDelay = 0,
            .ErrorDelay = 4000};
}

// The error timer counts from the load, not from the start of the sound: with 500 and 5000 the
// button is enabled about 4500 ms into the sound, even if it still plays.
NoticeLayout NoticeLayout::CheckMateNotice(const QString& picture) {
    return {.Picture = picture,
            .Size = QSize(418, 369),
            .ButtonTop = 320,
            .Caption = QStringLiteral("CheckMate"),
            .StaleMateCaption = QStringLiteral("StaleMate"),
            .SoundFile = QStringLiteral("\\data\\CheckMateWiz.wav"),
            .SoundDelay = 500,
            .ErrorDelay = 5000};
}

NoticeWindow::NoticeWindow(Declarations& declarations, QWidget* mainWindow,
                           const NoticeLayout& layout)
    : QDialog(mainWindow), Decl(declarations), Layout(layout), MainWindow(mainWindow) {
    // No border, no title bar, no taskbar button.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFont(InterfaceFont());
    imgNotice = new QLabel(this);
    imgNotice->setPixmap(QPixmap(Layout.Picture));
    cmdOK = new QPushButton(Layout.Caption, this);
    connect(cmdOK, &QPushButton::clicked, this, &NoticeWindow::cmdOK_Click);

    MakeSoundPlayer();
    TimerError = new QTimer(this);
    TimerError->setInterval(Layout.ErrorDelay);
    connect(TimerError, &QTimer::timeout, this, &NoticeWindow::TimerError_Timer);
    if (Layout.SoundDelay > 0) {
        TimerSound = new QTimer(this);
        TimerSound->setInterval(Layout.SoundDelay);
        connect(TimerSound, &QTimer::timeout, this, &NoticeWindow::TimerSound_Timer);
    }
}

NoticeWindow::~NoticeWindow() = default;

void NoticeWindow::MakeSoundPlayer() {
    MMSndNotice = new Wave(this);
    connect(MMSndNotice, &Wave::PlayDone, this, &NoticeWindow::MMSndNotice_PlayDone);
}

void NoticeWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; loading again for them would disable the button and restart the sound.
    if (!event->spontaneous())
        Form_Load();
}

void NoticeWindow::Form_Load() {
    setFixedSize(Layout.Size);
    imgNotice->setGeometry(0, 0, Layout.Size.width(), Layout.Size.height());
    if (!Layout.StaleMateCaption.isEmpty())
        cmdOK->setText(Decl.IsStaleMate == FlagTrue ? Layout.StaleMateCaption : Layout.Caption);
    cmdOK->setGeometry(8, Layout.ButtonTop, 81, 33);
    FitCaptions(*this);
    cmdOK->setEnabled(false);
    if (MainWindow)
        CenterOnMain(*this, *MainWindow);
    // Form_Unload deletes the player, so a second showing of the same window needs a new one.
    if (!MMSndNotice)
        MakeSoundPlayer();
    if (TimerSound)
        TimerSound->start();
    TimerError->start();
    if (!TimerSound)
        StartSound();
}

void NoticeWindow::StartSound() {
    if (MMSndNotice->SetWaveFile(Decl.ProgramPath(Layout.SoundFile)) != 0) {
        SoundFailed();
        return;
    }
    if (Decl.SoundOn == FlagTrue) {
        if (MMSndNotice->SetPlayCommand(1) != 0)
            SoundFailed();
    } else {
        cmdOK->setEnabled(true);
    }
}

void NoticeWindow::SoundFailed() {
    cmdOK->setEnabled(true);
    // Every later sound effect of the program stays silent.
    Decl.SoundOn = 0;
    if (TimerSound)
        TimerSound->stop();
}

void NoticeWindow::TimerSound_Timer() {
    // A QTimer repeats until it is stopped; without this the sound would start again every 500 ms.
    TimerSound->stop();
    StartSound();
}

void NoticeWindow::MMSndNotice_PlayDone() {
    cmdOK->setEnabled(true);
}

void NoticeWindow::TimerError_Timer() {
    cmdOK->setEnabled(true);
    TimerError->stop();
}

void NoticeWindow::cmdOK_Click() {
    Form_Unload();
    accept();
}

void NoticeWindow::Form_Unload() {
    // Both timers stop before the player goes: a later TimerSound tick would reach StartSound and
    // use the null pointer.
    TimerError->stop();
    if (TimerSound)
        TimerSound->stop();
    delete MMSndNotice;
    MMSndNotice = nullptr;
}

void NoticeWindow::reject() {}

} // namespace Orvik
