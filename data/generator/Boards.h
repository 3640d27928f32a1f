#pragma once

#include <QImage>

// The two boards, 418 x 400: 50-pixel squares (the top left one light) and, at x 400..417, the
// tray for captured pieces, with a well under each tray sprite.
namespace Art {

QImage MakeMarbleBoard();
QImage MakePlainBoard();

} // namespace Art
