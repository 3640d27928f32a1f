/*
 * Builds a fresh 8-point font on each call; only the weight varies.
 */
#include "InterfaceFont.h"

QFont InterfaceFont(bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
    font.setBold(bold);
    return font;
}
