/*
 * Builds the network setup dialog and moves the port and local address between its controls and
 * the shared Declarations object. Form_Load fills the controls from Decl, and cmdOK_Click writes
 * an accepted port back. cmdCheckIP_Click stores the address in Decl at once, so a later Cancel
 * does not undo it.
 */
#include "frmNetSetup.h"

#include "ControlHook.h"
#include "InterfaceFont.h"
#include "NumberText.h"
#include "TwipsRect.h"
#include "dsSocket.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Orvik {

namespace {

// Doubles as the "address not known" marker: the address labels are shown only when
// Decl.LocalAddress differs from it.
const QString NoAddress = QStringLiteral("0.0.0.0");

QLabel* BoldLabel(const QString& caption, Qt::Alignment alignment, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setFont(InterfaceFont(true));
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

} // namespace

frmNetSetup::frmNetSetup(Declarations& declarations, QWidget& mainWindow)
    : CenteredDialog(mainWindow, QStringLiteral("Halvex Network Setup")), Decl(declarations) {
    lblIP = BoldLabel(QStringLiteral("Local Address: "), Qt::AlignRight, this);
    lblIP->hide();
    lblIPAddress = BoldLabel(NoAddress, Qt::AlignLeft, this);
    QPalette blue = lblIPAddress->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    lblIPAddress->setPalette(blue);
    lblIPAddress->hide();
    cmdCheckIP = new QPushButton(QStringLiteral("My IP?"), this);
    Label2 = BoldLabel(QStringLiteral("Socket Number:"), Qt::AlignRight, this);
    txtSocketNum = new QLineEdit(QStringLiteral("1024"), this);
    Label3 = new QLabel(QStringLiteral("1024-5000"), this);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    // Enter belongs to the port box's own handler, not to a default button.
    for (QPushButton* button : {cmdCheckIP, cmdOK, cmdCancel})
        button->setAutoDefault(false);
    Socket3 = new dsSocket(this);

    connect(cmdCheckIP, &QPushButton::clicked, this, [this] { cmdCheckIP_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    ControlHook::OnKeyPress(*txtSocketNum, [this](int& key) { txtSocketNum_KeyPress(key); });
}

frmNetSetup::~frmNetSetup() = default;

// Refills the port box from Decl, so text left over from a cancelled edit is dropped at the next
// load.
void frmNetSetup::Form_Load() {
    setFixedSize(TwipsRect(Decl, 0, 0, 4455, 1680).size());
    lblIP->setGeometry(TwipsRect(Decl, 0, 240, 1575, 255));
    lblIPAddress->setGeometry(TwipsRect(Decl, 1560, 240, 1695, 255));
    cmdCheckIP->setGeometry(TwipsRect(Decl, 3360, 165, 975, 375));
    Label2->setGeometry(TwipsRect(Decl, 330, 660, 1455, 255));
    txtSocketNum->setGeometry(TwipsRect(Decl, 1920, 600, 855, 285));
    Label3->setGeometry(TwipsRect(Decl, 2820, 660, 1215, 255));
    cmdOK->setGeometry(TwipsRect(Decl, 120, 1080, 1215, 495));
    cmdCancel->setGeometry(TwipsRect(Decl, 3120, 1080, 1215, 495));

    Center();
    txtSocketNum->setText(QString::number(Decl.Port));
    lblIPAddress->setText(Decl.LocalAddress);
    const bool known = Decl.LocalAddress != NoAddress;
    lblIPAddress->setVisible(known);
    lblIP->setVisible(known);
    // With the box disabled, OK still reads its text, which is the port loaded from Decl just
    // above.
    txtSocketNum->setEnabled(Decl.NetGame != FlagTrue);
}

void frmNetSetup::cmdCheckIP_Click() {
    Decl.LocalAddress = NoAddress;
    Decl.LocalAddress = Socket3->BindAddress();
    // Besides setting the text, SetCaption tries narrower and then smaller fonts until the address
    // fits the label.
    SetCaption(*lblIPAddress, Decl.LocalAddress);
    if (Decl.LocalAddress != NoAddress) {
        lblIPAddress->show();
        lblIP->show();
    }
}

void frmNetSetup::cmdOK_Click() {
    const double value = Val(txtSocketNum->text().toStdString());
    // The range is tested on the double, before the conversion to 16 bits: 70000 fails here and
    // never reaches RoundToInt16. A rejected value leaves Decl.Port as it was, and the dialog
    // still closes as accepted.
    if (value >= 1024 && value <= 5000)
        RoundToInt16(value, Decl.Port);
    accept();
}

void frmNetSetup::cmdCancel_Click() {
    reject();
}

// Edits the key in place: digits, backspace (8) and Enter (13) pass the first test, while a letter
// such as "A" (65) becomes 0.
void frmNetSetup::txtSocketNum_KeyPress(int& KeyAscii) {
    const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
    if (!digit && KeyAscii != 8 && KeyAscii != 13)
        KeyAscii = 0;
    // Enter is cleared too, then takes the same path as the OK button.
    if (KeyAscii == 13) {
        KeyAscii = 0;
        cmdOK_Click();
    }
}

} // namespace Orvik
