#pragma once

#include "Declarations.h"

#include "CenteredDialog.h"

class QLineEdit;
class QPushButton;

namespace Orvik {

// "VeskChat Server URL (Include HTTP://)": the chat service's web address. Its "OK" writes the
// address to the settings file at once. Shown modally over the main window.
class frmVeskChat : public CenteredDialog {
    Q_OBJECT
public:
    frmVeskChat(Declarations& declarations, QWidget& mainWindow);
    ~frmVeskChat() override;

    void Form_Load() override;
    void cmdOK_Click();
    void cmdCancel_Click();

    Declarations& Decl;
    QLineEdit* txtVeskChatLocation = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace Orvik
