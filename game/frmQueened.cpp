/*
 * Lets the player pick one of four pieces and leaves the answer in the shared Declarations. The
 * constructor builds the controls, and each showing started by the program goes through showEvent
 * to Form_Load, which adjusts the layout and resets the choice. cmdOK_Click then turns the checked
 * button into a signed piece code and ends the dialog.
 */
#include "frmQueened.h"

#include "CenterOnMain.h"
#include "InterfaceFont.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

namespace Orvik {

frmQueened::frmQueened(Declarations& declarations, QWidget* mainWindow)
    : QDialog(mainWindow), Decl(declarations), MainWindow(mainWindow) {
    // No border, no title bar, no taskbar button; the title is never shown.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Select Piece"));
    setFont(InterfaceFont());

    imgQueened = new QLabel(this);
    imgQueened->setPixmap(QPixmap(QStringLiteral(":/art/imgQueened.png")));
    imgQueened->setGeometry(0, 0, 200, 200);

    // The design layout, for 15 twips per pixel.
    struct Design {
        const char* Caption;
        QRect Place;
    };
    // The order here becomes the index in OptPiece, and cmdOK_Click relies on it: 0 queen, 1 rook,
    // 2 bishop, 3 knight.
    const std::array<Design, 4> designs{{{"Queen", QRect(16, 32, 73, 33)},
                                         {"Rook", QRect(16, 88, 73, 33)},
                                         {"Bishop", QRect(112, 32, 73, 33)},
                                         {"Knight", QRect(112, 88, 73, 33)}}};
    OptPieceGroup = new QButtonGroup(this);
    // Checking one button releases the others, and a click on the checked one leaves it checked.
    OptPieceGroup->setExclusive(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Button, QColor(128, 128, 128));
    for (std::size_t i = 0; i < OptPiece.size(); ++i) {
        QPushButton* option = new QPushButton(QString::fromLatin1(designs[i].Caption), this);
        option->setCheckable(true);
        // Buttons in a dialog are auto-default; without this, Enter on a focused choice would
        // press that choice instead of OK.
        option->setAutoDefault(false);
        option->setPalette(grey);
        option->setGeometry(designs[i].Place);
        OptPieceGroup->addButton(option, static_cast<int>(i));
        OptPiece[i] = option;
    }
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setGeometry(8, 152, 185, 33);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmQueened::cmdOK_Click);
}

frmQueened::~frmQueened() = default;

void frmQueened::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Form_Load();
}

void frmQueened::Form_Load() {
    // 200 x 200 pixels on every screen.
    setFixedSize(200, 200);
    // Any other TwipsX keeps the places given in the constructor.
    if (Decl.TwipsX == 12) {
        // 41.25 and 31.25 pixels high at large fonts, to the whole pixel.
        OptPiece[0]->setGeometry(10, 20, 81, 41);
        OptPiece[1]->setGeometry(10, 80, 81, 41);
        OptPiece[2]->setGeometry(110, 20, 81, 41);
        OptPiece[3]->setGeometry(110, 80, 81, 41);
        cmdOK->setGeometry(10, 150, 181, 31);
    }
    FitCaptions(*this);
    if (MainWindow)
        CenterOnMain(*this, *MainWindow);
    // Through the group this also releases the choice left from an earlier showing.
    OptPiece[0]->setChecked(true);
}

void frmQueened::cmdOK_Click() {
    // Knight stands when none of the first three buttons is checked, so the fourth needs no test.
    PieceCode kind = Knight;
    if (OptPiece[0]->isChecked())
        kind = Queen;
    else if (OptPiece[1]->isChecked())
        kind = Rook;
    else if (OptPiece[2]->isChecked())
        kind = Bishop;
    // Red's pieces are positive and the other side's negative: a rook chosen when Turn is not Red
    // is stored as -Rook. The store comes before accept(), so the caller finds it once exec()
    // returns.
    Decl.PromotePiece = Decl.Turn == Red ? kind : static_cast<PieceCode>(-kind);
    accept();
}

// QDialog would close itself here; without the base call the dialog stays open.
void frmQueened::reject() {}

} // namespace Orvik
