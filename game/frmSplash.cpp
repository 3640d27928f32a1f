/*
 * Takes the program from start to main window. Form_Load fills the shared Declarations from the
 * settings and then from the command line, starts the sound and leaves the rest to Timer1. Each
 * tick checks whether the sound has ended, is off or has run past its limit; the first tick that
 * finds so stops the timer, builds frmMain into the caller's pointer and closes the splash.
 * SoundOn, SoundDone and SoundStart link the sound code to that check.
 */
#include "frmSplash.h"

#include "CenterOnScreen.h"
#include "CommandLine.h"
#include "FileServices.h"
#include "NumberText.h"
#include "ProfileString.h"
#include "TimeOfDay.h"
#include "TwipsPerPixel.h"
#include "Wait.h"
#include "Wave.h"
#include "frmMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

namespace Orvik {

frmSplash::frmSplash(Declarations& declarations, std::unique_ptr<frmMain>& mainWindow,
                     QWidget* parent)
    : QWidget(parent), Decl(declarations), MainWindow(mainWindow) {
    // No border, no taskbar button.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Splash Screen"));
    ImgSplash = new QLabel(this);
    ImgSplash->setPixmap(QPixmap(QStringLiteral(":/art/ImgSplash.png")));
    ImgSplash->setGeometry(0, 0, 320, 200);
    MMSnd1 = new Wave(this);
    connect(MMSnd1, &Wave::PlayDone, this, &frmSplash::MMSnd1_PlayDone);
    Timer1 = new QTimer(this);
    Timer1->setInterval(50);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
}

frmSplash::~frmSplash() = default;

void frmSplash::Form_Load() {
    // Cleared before SNDSplash, so that an end of play reported early is not lost.
    SoundDone = 0;
    Decl.TwipsX = TwipsPerPixelX();
    Decl.TwipsY = TwipsPerPixelY();
    // Converting to twips and back gives 320 x 200 pixels at any twips value.
    setFixedSize(TwipsToPixels(Decl.TwipsX * 320, Decl.TwipsX),
                 TwipsToPixels(Decl.TwipsY * 200, Decl.TwipsY));

    // Files an older layout of the program kept beside it; each one absent is passed over.
    for (const char* name :
         {"\\board.bmp", "\\board2.bmp", "\\check.wav", "\\invalid.wav", "\\move.wav",
          "\\move2.wav", "\\splash.wav", "\\chathelp.txt", "\\help.txt", "\\scnhelp.txt"})
        DeleteFiles(QFile::encodeName(Decl.ProgramPath(QLatin1String(name))).toStdString());

    // The order matters: a command line switch overrides the stored port, and SNDSplash needs the
    // stored SoundOn.
    LoadInitFile();
    ProcessCommands();
    CenterOnScreen(*this);
    SNDSplash();
    // Taken after SNDSplash, whose message box can hold things up for as long as it stays open.
    SoundStart = TimeOfDay::Steady();
    Timer1->start();
}

void frmSplash::LoadInitFile() {
    const std::string file = Declarations::SettingsFile;
    auto read = [&](const char* section, const char* key, const std::string& fallback,
                    std::size_t bufferSize) {
        return GetPrivateProfileString(section, key, fallback, bufferSize, file);
    };
    RoundToInt32(Val(read("Window Position", "XPos", "-1", 30)), Decl.WindowXPos);
    RoundToInt32(Val(read("Window Position", "YPos", "-1", 30)), Decl.WindowYPos);
    // Only the first four characters count, with case: "True" turns sound on, "true" turns it off.
    Decl.SoundOn =
        read("SoundEnabled", "Enabled", "True", 30).substr(0, 4) == "True" ? FlagTrue : 0;
    RoundToInt16(Val(read("Network Settings", "Port", "1024", 30)), Decl.Port);
    // The styles index pairs of pictures: any stored value but 0 and 1, also one beyond 16
    // bits, is the default style.
    auto style = [&](const char* section, const char* key) {
        std::int16_t value = 1;
        // A nonzero result means the number did not fit. A stored "0" stays 0, while "2" becomes
        // 1.
        if (RoundToInt16(Val(read(section, key, "1", 30)), value) != 0 ||
            (value != 0 && value != 1))
            value = 1;
        return value;
    };
    Decl.PieceType = style("Piece Type", "Pieces");
    Decl.BoardType = style("Board Type", "Board");
    const QString location = QString::fromUtf8(
        read("VeskChat", "Location", Decl.DefaultChatLocation.toStdString(), 100));
    // Any location that does not begin with "http", in either case, gives way to the default;
    // "https" passes too.
    Decl.ChatLocation = location.left(4).compare(QLatin1String("HTTP"), Qt::CaseInsensitive) == 0
                            ? location
                            : Decl.DefaultChatLocation;
}

void frmSplash::ProcessCommands() {
    ProcessCommands(CommandLine());
}

void frmSplash::ProcessCommands(const QString& commandLine) {
    Decl.AutoServer = 0;
    Decl.AutoClient = 0;
    Decl.AutoAddress.clear();
    const qsizetype length = commandLine.size();
    // Positions count from 1; the last character never starts a switch.
    auto at = [&](qsizetype position) { return commandLine.at(position - 1); };
    for (qsizetype i = 1; i < length; ++i) {
        if (at(i) != QLatin1Char('-'))
            continue;
        // i counts from 1 and mid from 0, so this starts just after the dash: in "-server" the
        // dash is at 1 and mid(1, 6) is "server".
        const QString word = commandLine.mid(i, 6);
        if (word.compare(QLatin1String("server"), Qt::CaseInsensitive) == 0) {
            Decl.Port = 1024;
            Decl.AutoServer = FlagTrue;
            // Each switch clears the other's flag, so the last one on the line wins.
            Decl.AutoClient = 0;
        } else if (word.compare(QLatin1String("client"), Qt::CaseInsensitive) == 0) {
            Decl.Port = 1024;
            Decl.AutoClient = FlagTrue;
            Decl.AutoServer = 0;
            // Skips to the first digit, wherever it comes. For "-client x42 y" i stops at 10 and
            // mid(9) gives "42 y": all the rest of the line is taken.
            while (i <= length && !(at(i) >= QLatin1Char('0') && at(i) <= QLatin1Char('9')))
                ++i;
            if (i <= length) {
                Decl.AutoAddress = commandLine.mid(i - 1);
            } else {
                // No digit follows: AutoClient stays set with an empty address, and the scan ends.
                i = length;
                Decl.AutoAddress.clear();
            }
        }
    }
}

void frmSplash::SNDSplash() {
    // The file is set even with sound off, so a failure here shows the warning in that case as
    // well.
    int failed = MMSnd1->SetWaveFile(Decl.ProgramPath(QStringLiteral("\\data\\Splash.wav")));
    if (failed == 0 && Decl.SoundOn == FlagTrue)
        failed = MMSnd1->SetPlayCommand(1);
    if (failed != 0) {
        Decl.SoundOn = 0;
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Sound Error"),
                        QStringLiteral("Sound Initialization Problem.  Sounds Disabled"),
                        QMessageBox::Ok);
        box.exec();
    }
}

void frmSplash::MMSnd1_PlayDone() {
    SoundDone = FlagTrue;
}

void frmSplash::Timer1_Timer() {
    // The limit keeps a sound that never reports its end from holding up the start.
    if (SoundDone != FlagTrue && Decl.SoundOn != 0 &&
        TimeOfDay::Steady() - SoundStart < SoundWaitLimit)
        return;
    // The hand-over runs once: no tick may start it again while it waits.
    Timer1->stop();

    // The wait ends on a whole second of the clock: at 100.4 it is 3 - 0.4 = 2.6, up to 103, and
    // at 100.6 it is 3 + 0.4 = 3.4, up to 104.
    const double now = TimeOfDay::Seconds();
    const double whole = RoundHalfEven(now);
    if (Decl.SoundOn == 0)
        WaitHandlingEvents(3.0 - (now - whole));

    // Stays 0 while the main window is built and loaded, and is set only once that window is shown
    // and the splash closed.
    Decl.MainShown = 0;
    MainWindow = std::make_unique<frmMain>(Decl);
    // A nonzero result means the main window could not load: it is destroyed and the program ends
    // with exit code 1.
    if (MainWindow->Form_Load() != 0) {
        MainWindow.reset();
        close();
        QCoreApplication::exit(1);
        return;
    }
    MainWindow->show();
    close();
    Decl.MainShown = FlagTrue;
}

} // namespace Orvik
