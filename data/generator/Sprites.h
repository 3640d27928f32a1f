#pragma once

#include <QImage>
#include <QRect>

// The piece sprites, their AND masks, the tray sprites and the selection frame: exact pixels,
// since the game draws them by AND-ing the mask and OR-ing the sprite over the clean board.
namespace Art {

struct SpriteStrips {
    QImage red;
    QImage blue;
    QImage mask;
};

enum PieceStyle { Tokens = 0, Figures = 1 };

// 270 x 45: six 45 x 45 cells in code order; one mask serves both colours.
SpriteStrips MakePieceStrips(int style);
// 100 x 20: cells of 15 x 20 in code order, the king's cell blank.
SpriteStrips MakeTakenStrips();
// 50 x 50: the green frame on black, and its mask.
QImage MakeSelect();
QImage MakeSelectMask();

// The game's masked drawing: AND the mask cell, then OR the sprite cell, at (x, y).
void PutSprite(QImage& target, int x, int y, const QImage& sprite, const QImage& mask,
               const QRect& cell);

} // namespace Art
