#include "Declarations.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    Orvik::Declarations declarations;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Halvex"));
    window.show();
    return app.exec();
}
