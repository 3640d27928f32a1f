/*
 * Edits the chat address held in the shared Declarations. Form_Load copies the address into the
 * text box, and OK copies it back and also writes it to the settings file. Cancel leaves both
 * untouched.
 */
#include "frmVeskChat.h"

#include "ProfileString.h"
#include "TwipsRect.h"

#include <QLineEdit>
#include <QPushButton>

namespace Orvik {

frmVeskChat::frmVeskChat(Declarations& declarations, QWidget& mainWindow)
    : CenteredDialog(mainWindow, QStringLiteral("VeskChat Server URL (Include HTTP://)")),
      Decl(declarations) {
    txtVeskChatLocation = new QLineEdit(this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    // Without auto-default, pressing Enter in the address box does not trigger either button.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

frmVeskChat::~frmVeskChat() = default;

void frmVeskChat::Form_Load() {
    setFixedSize(TwipsRect(Decl, 0, 0, 6735, 1455).size());
    txtVeskChatLocation->setGeometry(TwipsRect(Decl, 120, 240, 6495, 375));
    cmdOK->setGeometry(TwipsRect(Decl, 120, 840, 1575, 495));
    cmdCancel->setGeometry(TwipsRect(Decl, 5040, 840, 1575, 495));
    Center();
    // Filled from Decl at each load, so text abandoned by Cancel does not come back.
    txtVeskChatLocation->setText(Decl.ChatLocation);
}

void frmVeskChat::cmdOK_Click() {
    // Taken as typed; the launcher decides what it may open. The result is not looked at.
    Decl.ChatLocation = txtVeskChatLocation->text();
    // Decl is updated before this write, so the running program uses the new address even if the
    // file cannot be written.
    WritePrivateProfileString("VeskChat", "Location", Decl.ChatLocation.toStdString(),
                              Declarations::SettingsFile);
    accept();
}

void frmVeskChat::cmdCancel_Click() {
    reject();
}

} // namespace Orvik
