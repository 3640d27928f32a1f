#pragma once

#include <cstdint>

// The screen's twips per pixel: round(1440 / logical dots per inch), 15 at 96 dpi and 12 at 120
// (large fonts). Read from the primary screen; 15 when there is none.
std::int16_t TwipsPerPixelX();
std::int16_t TwipsPerPixelY();

// A length in twips as whole pixels at the given twips per pixel (nearest).
int TwipsToPixels(double twips, int twipsPerPixel);
