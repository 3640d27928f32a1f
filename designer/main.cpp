/*
 * Starts the designer, loads its window and runs the event loop.
 */
#include "Declarations.h"
#include "InterfaceFont.h"
#include "frmMain.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setFont(InterfaceFont());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/art/plexan.png")));

    // The shared state outlives the window.
    Plexan::Declarations declarations;
    Plexan::frmMain window(declarations);
    // Loading comes before showing, so a missing board picture ends the program with no window
    // shown.
    if (window.Form_Load() != 0)
        return 1;
    window.show();
    return app.exec();
}
