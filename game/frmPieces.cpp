/*
 * Keeps one picture for each piece style, both stacked at the same place and hidden at first, and
 * picks one at each showing. showEvent leads to Form_Load, which reads the shared Declarations
 * again, so a style changed between two showings takes effect. The button's click ends the dialog
 * through accept().
 */
#include "frmPieces.h"

#include "CenterOnMain.h"
#include "InterfaceFont.h"
#include "TwipsPerPixel.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

namespace Orvik {

frmPieces::frmPieces(Declarations& declarations, QWidget* mainWindow)
    : QDialog(mainWindow), Decl(declarations), MainWindow(mainWindow) {
    // No border (so the caption is never shown), no taskbar button.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Piece Description"));
    setFont(InterfaceFont());
    for (std::size_t i = 0; i < ImgPieces.size(); ++i) {
        ImgPieces[i] = new QLabel(this);
        ImgPieces[i]->setPixmap(QPixmap(QStringLiteral(":/art/ImgPieces_%1.png").arg(i)));
        ImgPieces[i]->setGeometry(0, 0, 300, 120);
        ImgPieces[i]->hide();
    }
    cmdReturn = new QPushButton(QStringLiteral("Return to Game"), this);
    cmdReturn->setDefault(true);
    connect(cmdReturn, &QPushButton::clicked, this, &frmPieces::cmdReturn_Click);
}

frmPieces::~frmPieces() = default;

void frmPieces::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, not from the program, and needs no new
    // layout.
    if (!event->spontaneous())
        Form_Load();
}

void frmPieces::Form_Load() {
    // 300 x 120 pixels on every screen; the button keeps its height of 375 twips.
    setFixedSize(300, 120);
    // A shared value of zero or less gives way to the screen's own. At 15 twips per pixel, 375
    // twips make 25 pixels.
    const int ty = Decl.TwipsY > 0 ? Decl.TwipsY : TwipsPerPixelY();
    cmdReturn->setGeometry(8, 80, 281, TwipsToPixels(375, ty));
    // The button lies inside the picture's area and must stay above it to be seen and clicked.
    cmdReturn->raise();
    FitCaptions(*this);
    if (MainWindow)
        CenterOnMain(*this, *MainWindow);
    // Any non-zero style counts as 1, so both this index and 1 - shown stay within the array.
    const std::size_t shown = Decl.PieceType != 0 ? 1 : 0;
    ImgPieces[shown]->show();
    ImgPieces[1 - shown]->hide();
}

void frmPieces::cmdReturn_Click() {
    accept();
}

} // namespace Orvik
