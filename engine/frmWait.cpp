#include "frmWait.h"

#include "CenterOnMain.h"
#include "InterfaceFont.h"
#include "TwipsRect.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QTimer>

namespace Orvik {

namespace {

struct LevelShow {
    // The expected time shown, or none where the label keeps its caption.
    const char* Text;
    // The seconds the bar takes to fill, or none where the level shows no bar.
    int GaugeMax;
};

// What the panel shows for each level: the time the player may expect and the seconds the bar
// takes to fill.
constexpr LevelShow LevelShows[] = {
    {nullptr, 0},         {"5 sec. Max.", 5},    {"5 sec. Max.", 15},
    {"15 sec. Max.", 30}, {"60 sec. Max.", 120}, {"??? Max Time.", 0},
};

} // namespace

frmWait::frmWait(Declarations& declarations, QWidget& mainWindow)
    : QWidget(&mainWindow), Decl(declarations), MainWindow(mainWindow) {
    // No border and no task bar button, above the main window.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Please Wait"));
    setFont(InterfaceFont());
    // The main window is disabled while this panel is up; the panel itself is not, so that its
    // label and bar keep their colours.
    setEnabled(true);

    // Places as designed at 15 twips per pixel; the load puts some of them at fixed pixels.
    auto place = [&](QWidget* control, int left, int top, int width, int height) {
        control->setGeometry(TwipsRect(Decl, left * 15, top * 15, width * 15, height * 15));
    };

    picBackground = new QLabel(this);
    picBackground->setPixmap(QPixmap(QStringLiteral(":/art/frmWait.png")));
    picBackground->setGeometry(0, 0, 200, 150);

    lblLevelInfo = new QLabel(this);
    lblLevelInfo->setFont(InterfaceFont(true));
    QPalette palette = lblLevelInfo->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    lblLevelInfo->setPalette(palette);
    lblLevelInfo->setAutoFillBackground(false);
    place(lblLevelInfo, 16, 80, 169, 17);

    Gauge = new QProgressBar(this);
    Gauge->setTextVisible(false);
    Gauge->setRange(0, 100);
    place(Gauge, 16, 100, 160, 25);

    TimerStart = new QTimer(this);
    TimerStart->setInterval(500);
    connect(TimerStart, &QTimer::timeout, this, &frmWait::TimerStart_Timer);
    Timer = new QTimer(this);
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, &frmWait::Timer_Timer);
}

frmWait::~frmWait() {
    Form_Unload();
}

void frmWait::Form_Load() {
    Gauge->hide();
    // 200 x 150 pixels on every screen.
    setFixedSize(200, 150);
    lblLevelInfo->move(lblLevelInfo->x(), 80);
    Gauge->setGeometry(Gauge->x(), 100, 160, Gauge->height());
    FitCaptions(*this);
    CenterOnMain(*this, MainWindow);
    Gauge->setValue(0);
    TimerStart->start();
}

void frmWait::Form_Unload() {
    Timer->stop();
}

void frmWait::TimerStart_Timer() {
    const int level = Decl.CompLevel;
    if (level >= 1 && level <= 4) {
        Gauge->setMaximum(LevelShows[level].GaugeMax);
        SetCaption(*lblLevelInfo, QString::fromLatin1(LevelShows[level].Text));
        Gauge->show();
        Timer->start();
    } else if (level == 5) {
        Gauge->hide();
        SetCaption(*lblLevelInfo, QString::fromLatin1(LevelShows[level].Text));
    }
    TimerStart->stop();
}

void frmWait::Timer_Timer() {
    if (Gauge->maximum() > Gauge->value())
        Gauge->setValue(Gauge->value() + 1);
}

void frmWait::closeEvent(QCloseEvent* event) {
    // Only the engine run ends the wait, by destroying the panel.
    event->ignore();
}

} // namespace Orvik
