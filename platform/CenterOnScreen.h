#pragma once

class QWidget;

// Moves the window (its outer frame) to the middle of its screen; only the position changes.
void CenterOnScreen(QWidget& form);
