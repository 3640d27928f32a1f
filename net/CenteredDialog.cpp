/*
 * Gives derived dialogs a common showing sequence: the constructor sets the window's look, and
 * each showing started by the program runs the derived Form_Load, fits the captions and queues
 * Center for the event loop.
 */
#include "CenteredDialog.h"

#include "CenterOnMain.h"
#include "InterfaceFont.h"

#include <QShowEvent>
#include <QTimer>

namespace Orvik {

CenteredDialog::CenteredDialog(QWidget& mainWindow, const QString& caption)
    : QDialog(&mainWindow), MainWindow(mainWindow) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(caption);
    setFont(InterfaceFont());
}

CenteredDialog::~CenteredDialog() = default;

void CenteredDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Called here because the constructor could not yet reach a derived class's override.
    Form_Load();
    FitCaptions(*this);
    // The frame around the window is known only once it is on the screen.
    QTimer::singleShot(0, this, &CenteredDialog::Center);
}

void CenteredDialog::Center() {
    CenterOnMain(*this, MainWindow);
}

} // namespace Orvik
