/*
 * Builds the modal dialog that sets up a game against the computer and writes the choices into the
 * shared Declarations. The constructor creates and places the controls, Form_Load then positions
 * the finished window, and the caller runs exec. The outcome travels through Decl.CompGame, not
 * the dialog's result code: mnu1PlayerGame_Click tests that field once exec returns.
 */
#include "frmCompGame.h"

#include "CenterOnMain.h"
#include "InterfaceFont.h"
#include "TwipsRect.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace Orvik {

frmCompGame::frmCompGame(Declarations& declarations, QWidget& mainWindow)
    : QDialog(&mainWindow), Decl(declarations), MainWindow(mainWindow) {
    // Fixed single border, no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Game Setup"));
    setFont(InterfaceFont());

    // Designed in pixels at 15 twips per pixel; larger fonts give a larger dialog.
    auto place = [&](QWidget* control, int left, int top, int width, int height) {
        // For example, the OK button's left edge of 8 and width of 81 go in as 120 and 1215 twips.
        control->setGeometry(TwipsRect(Decl, left * 15, top * 15, width * 15, height * 15));
    };
    auto label = [](QWidget* parent, const QString& text, bool bold) {
        auto* control = new QLabel(text, parent);
        control->setFont(InterfaceFont(bold));
        control->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        return control;
    };

    FrmOptions = new QGroupBox(QStringLiteral("Options"), this);
    FrmOptions->setFont(InterfaceFont(true));
    place(FrmOptions, 8, 8, 297, 153);
    lblComputer = label(FrmOptions, QStringLiteral("Computer Side"), true);
    place(lblComputer, 88, 16, 113, 17);
    OptPosition[0] = new QRadioButton(QStringLiteral("Blue (First Turn)"), FrmOptions);
    place(OptPosition[0], 16, 40, 145, 17);
    OptPosition[1] = new QRadioButton(QStringLiteral("Red"), FrmOptions);
    place(OptPosition[1], 200, 40, 89, 17);
    // Both options share FrmOptions as parent, so Qt keeps them exclusive. With Red preset the
    // computer waits, and the player opens as Blue.
    OptPosition[1]->setChecked(true);
    lblDifficulty = label(FrmOptions, QStringLiteral("Computer Difficulty"), true);
    place(lblDifficulty, 32, 96, 225, 17);
    lblEasy = label(FrmOptions, QStringLiteral("easy"), false);
    place(lblEasy, 24, 96, 41, 17);
    Label1 = label(FrmOptions, QStringLiteral("hard"), false);
    place(Label1, 224, 96, 41, 17);
    SliderDifficulty = new QSlider(Qt::Horizontal, FrmOptions);
    // The range matches the six entries, 0 to 5, of the engine's level table.
    SliderDifficulty->setRange(0, 5);
    SliderDifficulty->setSingleStep(1);
    SliderDifficulty->setPageStep(1);
    SliderDifficulty->setTickPosition(QSlider::TicksBelow);
    SliderDifficulty->setTickInterval(1);
    SliderDifficulty->setValue(InitialDifficulty);
    place(SliderDifficulty, 32, 120, 225, 25);
    // Children inherit the group box's bold font, so these are set back to the plain one.
    for (QWidget* control :
         {static_cast<QWidget*>(OptPosition[0]), static_cast<QWidget*>(OptPosition[1]),
          static_cast<QWidget*>(SliderDifficulty)})
        control->setFont(InterfaceFont());

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    place(cmdOK, 8, 176, 81, 25);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    place(cmdCancel, 224, 176, 81, 25);
    connect(cmdOK, &QPushButton::clicked, this, &frmCompGame::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCompGame::cmdCancel_Click);

    // 4680 by 3120 twips are 312 by 208 design pixels, enough for the buttons that end at 201.
    setFixedSize(TwipsRect(Decl, 0, 0, 4680, 3120).size());
    // Runs last because fitting a caption needs the control's final geometry and font.
    FitCaptions(*this);
}

frmCompGame::~frmCompGame() = default;

void frmCompGame::Form_Load() {
    CenterOnMain(*this, MainWindow);
}

void frmCompGame::cmdOK_Click() {
    Decl.CompGame = FlagTrue;
    Decl.CompSide = OptPosition[0]->isChecked() ? Blue : Red;
    Decl.CompLevel = static_cast<std::int16_t>(SliderDifficulty->value());
    accept();
}

void frmCompGame::cmdCancel_Click() {
    // Escape and the close box reach reject without passing here; CompGame is then still 0, since
    // the menu handler opens the dialog only at 0.
    Decl.CompGame = 0;
    reject();
}

} // namespace Orvik
