#include "Declarations.h"
#include "InterfaceFont.h"
#include "TestControl.h"
#include "frmMain.h"
#include "frmSplash.h"

#include <QApplication>
#include <QIcon>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setFont(InterfaceFont());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/art/orvik.png")));
    if (Orvik::TestControl::Wanted())
        new Orvik::TestControl(&app);

    // The shared state outlives every window; the main window is made by the splash's hand-over.
    Orvik::Declarations declarations;
    std::unique_ptr<Orvik::frmMain> mainWindow;
    auto splash = std::make_unique<Orvik::frmSplash>(declarations, mainWindow);
    splash->Form_Load();
    splash->show();
    return app.exec();
}
