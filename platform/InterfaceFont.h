#pragma once

#include <QFont>

// The font every control of both programs is sized for: DejaVu Sans at 8 points.
QFont InterfaceFont(bool bold = false);
