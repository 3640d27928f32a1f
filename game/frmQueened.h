#pragma once

#include "Declarations.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QLabel;
class QPushButton;

namespace Orvik {

// The promotion chooser: queen, rook, bishop or knight for a pawn that reaches the last row.
// The caller shows it with exec(), which returns once "OK" has stored the chosen piece, signed
// for the side to move, in PromotePiece. Queen is chosen at every showing. There is no way to
// cancel: Escape and the close box do nothing.
class frmQueened : public QDialog {
    Q_OBJECT
public:
    frmQueened(Declarations& declarations, QWidget* mainWindow);
    ~frmQueened() override;

    void Form_Load();
    void cmdOK_Click();

    // Escape and the close box end here and change nothing.
    void reject() override;

    Declarations& Decl;
    QLabel* imgQueened = nullptr;
    // "Queen", "Rook", "Bishop", "Knight": buttons that stay pressed, one at a time.
    std::array<QPushButton*, 4> OptPiece{};
    QPushButton* cmdOK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QButtonGroup* OptPieceGroup = nullptr;
    QWidget* MainWindow = nullptr;
};

} // namespace Orvik
