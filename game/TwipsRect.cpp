/*
 * Converts a rectangle from twips to pixels, each axis by its own ratio, with the screen's ratio
 * where the stored one is not positive.
 */
#include "TwipsRect.h"

#include "TwipsPerPixel.h"

namespace Orvik {

QRect TwipsRect(const Declarations& decl, int left, int top, int width, int height) {
    const int tx = decl.TwipsX > 0 ? decl.TwipsX : TwipsPerPixelX();
    const int ty = decl.TwipsY > 0 ? decl.TwipsY : TwipsPerPixelY();
    return QRect(TwipsToPixels(left, tx), TwipsToPixels(top, ty), TwipsToPixels(width, tx),
                 TwipsToPixels(height, ty));
}

} // namespace Orvik
