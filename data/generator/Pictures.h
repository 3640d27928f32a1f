#pragma once

#include <QImage>

// The smaller pictures of the two programs' windows.
namespace Art {

struct SpriteStrips;

QImage MakeSplash();                                // 320 x 200
QImage MakeTurnImage(bool playerOne);               // 200 x 23
QImage MakeLogo();                                  // 50 x 45
QImage MakePiecesPanel(const SpriteStrips& pieces); // 300 x 120, the red pieces named
QImage MakeQueenedPanel();                          // 200 x 200
QImage MakeWaitPanel();                             // 200 x 150
QImage MakeGameIcon();                              // 64 x 64
QImage MakeDesignerIcon();                          // 64 x 64

} // namespace Art
