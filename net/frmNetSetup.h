#pragma once

#include "Declarations.h"

#include "CenteredDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class dsSocket;

namespace Orvik {

// "Halvex Network Setup": the port for listening and connecting, and this machine's own
// address to tell the other player. Shown modally over the main window; loads at every showing.
class frmNetSetup : public CenteredDialog {
    Q_OBJECT
public:
    frmNetSetup(Declarations& declarations, QWidget& mainWindow);
    ~frmNetSetup() override;

    void Form_Load() override;
    void cmdCheckIP_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void txtSocketNum_KeyPress(int& KeyAscii);

    Declarations& Decl;
    QLabel* lblIP = nullptr;
    QLabel* lblIPAddress = nullptr;
    QPushButton* cmdCheckIP = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtSocketNum = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    // Reads this machine's address; not visible.
    dsSocket* Socket3 = nullptr;
};

} // namespace Orvik
