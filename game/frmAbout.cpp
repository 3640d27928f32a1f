#include "frmAbout.h"

#include "CenterOnMain.h"
#include "InterfaceFont.h"
#include "TwipsRect.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace Orvik {

frmAbout::frmAbout(Declarations& declarations, QWidget* mainWindow)
    : QDialog(mainWindow), Decl(declarations), MainWindow(mainWindow) {
    // A fixed border with a title and a close box, no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("About Halvex"));
    setFont(InterfaceFont());

    imgLogo = new QLabel(this);
    imgLogo->setPixmap(QPixmap(QStringLiteral(":/art/imgLogo.png")));
    lblVersion = new QLabel(QStringLiteral("Ver. 3.3"), this);
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignTop);
    cmdExit = new QPushButton(QStringLiteral("OK"), this);
    cmdExit->setDefault(true);
    connect(cmdExit, &QPushButton::clicked, this, &frmAbout::cmdExit_Click);
}

frmAbout::~frmAbout() = default;

void frmAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    Form_Load();
    // The frame around the window is known only once it is on the screen.
    QTimer::singleShot(0, this, &frmAbout::Center);
}

void frmAbout::Form_Load() {
    // 6420 x 2640 twips is taken as the area inside the frame: the controls reach down to
    // 2535 twips, and a title bar taken out of that height would cut "OK" in half.
    setFixedSize(TwipsRect(Decl, 0, 0, 6420, 2640).size());
    imgLogo->setGeometry(TwipsRect(Decl, 240, 240, 750, 675));
    imgLogo->setScaledContents(true);
    lblVersion->setGeometry(TwipsRect(Decl, 4680, 120, 1575, 255));
    cmdExit->setGeometry(TwipsRect(Decl, 120, 1920, 1215, 615));
    FitCaptions(*this);
    Center();
}

void frmAbout::Center() {
    if (MainWindow)
        CenterOnMain(*this, *MainWindow);
}

void frmAbout::cmdExit_Click() {
    accept();
}

} // namespace Orvik
