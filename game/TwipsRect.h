#pragma once

#include "Declarations.h"

#include <QRect>

namespace Orvik {

// A control's place given in twips, in pixels at the screen's twips per pixel as start-up read
// them (the screen's own when start-up has not run).
QRect TwipsRect(const Declarations& decl, int left, int top, int width, int height);

} // namespace Orvik
