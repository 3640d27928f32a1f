#pragma once

#include "Declarations.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace Orvik {

// "Game Setup": the engine's side and difficulty for a game against the computer. OK sets
// CompGame, CompSide and CompLevel; Cancel and the close box leave CompGame at 0. Shown modally
// and destroyed when it closes, so every showing starts from the same choices.
class frmCompGame : public QDialog {
    Q_OBJECT
public:
    frmCompGame(Declarations& declarations, QWidget& mainWindow);
    ~frmCompGame() override;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

    // Where the slider stands when the dialog opens: the level a beginner can beat.
    static constexpr int InitialDifficulty = 1;

    Declarations& Decl;
    QGroupBox* FrmOptions = nullptr;
    QLabel* lblComputer = nullptr;
    QRadioButton* OptPosition[2] = {nullptr, nullptr};
    QLabel* lblDifficulty = nullptr;
    QLabel* lblEasy = nullptr;
    QLabel* Label1 = nullptr;
    QSlider* SliderDifficulty = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    QWidget& MainWindow;
};

} // namespace Orvik
