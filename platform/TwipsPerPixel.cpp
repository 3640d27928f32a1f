/*
 * Converts between twips, 1440 to the inch, and screen pixels. The screen is asked anew on each
 * call.
 */
#include "TwipsPerPixel.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

std::int16_t FromDpi(double dpi) {
    // Written as a negation so that NaN also takes the fallback.
    if (!(dpi > 0.0))
        return 15;
    return static_cast<std::int16_t>(std::lround(1440.0 / dpi));
}

} // namespace

std::int16_t TwipsPerPixelX() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return FromDpi(screen ? screen->logicalDotsPerInchX() : 96.0);
}

std::int16_t TwipsPerPixelY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return FromDpi(screen ? screen->logicalDotsPerInchY() : 96.0);
}

int TwipsToPixels(double twips, int twipsPerPixel) {
    // Keeps a zero or negative scale from reaching the division; 15 is the scale at 96 dpi.
    if (twipsPerPixel <= 0)
        twipsPerPixel = 15;
    return static_cast<int>(std::lround(twips / twipsPerPixel));
}
