#pragma once

#include "Declarations.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace Orvik {

// The About box: the logo, the version and "OK". Shown with exec(); centred over the main
// window at every showing.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    frmAbout(Declarations& declarations, QWidget* mainWindow);
    ~frmAbout() override;

    void Form_Load();
    void cmdExit_Click();

    Declarations& Decl;
    QLabel* imgLogo = nullptr;
    QLabel* lblVersion = nullptr;
    QPushButton* cmdExit = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Center();

    QWidget* MainWindow = nullptr;
};

} // namespace Orvik
