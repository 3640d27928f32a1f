#pragma once

class QWidget;

namespace Plexan {

// Moves the window (its outer frame) to the middle of its screen; only the position changes.
void CenterOnScreen(QWidget& form);

} // namespace Plexan
