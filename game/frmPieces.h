#pragma once

#include "Declarations.h"

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

namespace Orvik {

// The piece description: the six pieces of the current piece style with their names, and
// "Return to Game". Shown with exec(); every showing picks the picture of the style of the
// moment.
class frmPieces : public QDialog {
    Q_OBJECT
public:
    frmPieces(Declarations& declarations, QWidget* mainWindow);
    ~frmPieces() override;

    void Form_Load();
    void cmdReturn_Click();

    Declarations& Decl;
    // Index 0 the round tokens, 1 the classic figures, as PieceType.
    std::array<QLabel*, 2> ImgPieces{};
    QPushButton* cmdReturn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* MainWindow = nullptr;
};

} // namespace Orvik
