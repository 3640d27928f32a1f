#pragma once

class QWidget;

// Moves the window (its visible frame) to the middle of its screen; only the position changes.
void CenterOnScreen(QWidget& form);
