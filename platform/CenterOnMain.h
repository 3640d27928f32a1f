#pragma once

class QWidget;

// Moves the window so that its visible frame is centred over the main window's; only the
// position changes.
void CenterOnMain(QWidget& form, const QWidget& mainWindow);
