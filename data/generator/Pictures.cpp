/*
 * Builds the splash screen, turn banners, logo, panels and icons, each in a function that creates
 * its own image, paints it back to front and returns it. Coordinates are written out for the fixed
 * size of each picture, so a new size means moving everything in it. The two icons start from a
 * common chequered tile, and the panels from DrawRaisedPanel. Side colours come from RedSide and
 * BlueSide, so a change there reaches most of these pictures. The panel of named pieces alone
 * depends on art made beforehand, the sprite strips passed to it.
 */
#include "Pictures.h"

#include "ArtCommon.h"
#include "Sprites.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>

namespace Art {

namespace {

// The colour drops quickly between 0.45 and 0.55, which reads as a crease in polished metal. The
// limits are painter coordinates and must match where the letters lie: 30 and 84 put the crease at
// about y 54 to 60.
QBrush GoldBrush(double top, double bottom) {
    QLinearGradient gold(0, top, 0, bottom);
    gold.setColorAt(0.0, QColor(255, 248, 200));
    gold.setColorAt(0.45, QColor(250, 206, 90));
    gold.setColorAt(0.55, QColor(222, 160, 40));
    gold.setColorAt(1.0, QColor(250, 214, 120));
    return gold;
}

// A board in perspective: rows of squares shrinking towards the horizon.
void DrawPerspectiveBoard(QPainter& painter, const QRectF& area, int rows, int columns) {
    // Depth runs from 1 at the near edge to farDepth at the far one; the horizon lies where
    // the far edge of the area comes out right.
    const double nearDepth = 1.0;
    const double farDepth = 2.6;
    // Solves top = horizon + (bottom - horizon) / farDepth for the horizon, so farDepth must not
    // be 1. With top 112 and bottom 200 it gives 57, and 57 + 143 / 2.6 is 112 again.
    const double horizon = (area.top() * farDepth - area.bottom()) / (farDepth - 1);
    const auto rowY = [&](double v) {
        // v counts rows from the far edge. Depth changes evenly but the height on screen goes with
        // its inverse, so rows grow towards the viewer: of 6 rows over y 112 to 200, the middle
        // line falls at about 136, not 156.
        const double depth = farDepth + (nearDepth - farDepth) * v / rows;
        return horizon + (area.bottom() - horizon) * nearDepth / depth;
    };
    const auto columnX = [&](double u, double y) {
        // 1 at the near edge and 0 at the horizon, so all column lines aim at one point above the
        // centre of the area. On the splash screen the far edge is about 169 pixels wide, against
        // 440 in front.
        const double spread = (y - horizon) / (area.bottom() - horizon);
        return area.center().x() + (u - columns / 2.0) * area.width() / columns * spread;
    };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const double y0 = rowY(row);
            const double y1 = rowY(row + 1);
            QPolygonF square;
            square << QPointF(columnX(column, y0), y0) << QPointF(columnX(column + 1, y0), y0)
                   << QPointF(columnX(column + 1, y1), y1) << QPointF(columnX(column, y1), y1);
            const bool light = (row + column) % 2 == 0;
            // The product with 0.45 is taken first, so there is no integer division. Fade goes
            // from 0.55 in the far row to 0.925 in the nearest of six.
            const double fade = 0.55 + 0.45 * row / rows;
            painter.setPen(Qt::NoPen);
            painter.setBrush(light ? Mix(QColor(60, 50, 80), QColor(226, 218, 200), fade)
                                   : Mix(QColor(30, 26, 50), QColor(88, 104, 100), fade));
            painter.drawPolygon(square);
        }
    }
}

} // namespace

QImage MakeSplash() {
    QImage image = NewPicture(320, 200, Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0.0, QColor(12, 14, 40));
    sky.setColorAt(0.55, QColor(44, 34, 92));
    sky.setColorAt(1.0, QColor(20, 16, 40));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        // Position seeds run from 700 to 819 and brightness seeds from 900 to 959, so the ranges
        // do not meet. Heights stop at 109, just above the board's far edge at 112.
        const double x = Hash(700 + i * 2) % 320;
        const double y = Hash(701 + i * 2) % 110;
        painter.setBrush(QColor(255, 255, 235, 90 + Hash(900 + i) % 160));
        painter.drawEllipse(QPointF(x + 0.5, y + 0.5), 0.8, 0.8);
    }
    // Wider than the picture by 60 pixels on each side, so the near rows run off both edges.
    DrawPerspectiveBoard(painter, QRectF(-60, 112, 440, 88), 6, 12);
    QRadialGradient glow(QPointF(160, 70), 130);
    glow.setColorAt(0.0, QColor(255, 220, 150, 70));
    glow.setColorAt(1.0, QColor(255, 220, 150, 0));
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(160, 70), 130, 130);

    // The two kings face each other across the board.
    painter.setBrush(QColor(0, 0, 0, 90));
    // Shadows go down before the figures, at the same foot points, so the kings stand on them.
    painter.drawEllipse(QPointF(56, 186), 30, 5);
    painter.drawEllipse(QPointF(264, 186), 30, 5);
    DrawFigure(painter, King, QPointF(56, 186), 84, RedSide());
    DrawFigure(painter, King, QPointF(264, 186), 84, BlueSide(), true);

    const QPainterPath title =
        TextPath(QStringLiteral("Halvex"), ArtFont(58, true), QRectF(0, 22, 320, 70));
    // Three layers: a wide pale glow, a dark shadow shifted by 3 and 4 pixels, then the gold
    // letters. In another order the translucent strokes would tint the lettering.
    painter.strokePath(
        title, QPen(QColor(255, 230, 160, 50), 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.strokePath(title.translated(3, 4),
                       QPen(QColor(0, 0, 0, 120), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    DrawLettering(painter, title, GoldBrush(30, 84), QColor(60, 30, 10), 2.2);
    const QPainterPath subtitle =
        TextPath(QStringLiteral("C  H  E  S  S"), ArtFont(13, true), QRectF(0, 90, 320, 18));
    DrawLettering(painter, subtitle, QColor(236, 226, 255), QColor(20, 14, 40), 1.4);
    return image;
}

QImage MakeTurnImage(bool playerOne) {
    const SideColours& side = playerOne ? BlueSide() : RedSide();
    QImage image = NewPicture(200, 23, Qt::white);
    QPainter painter(&image);
    QLinearGradient bar(0, 0, 0, 23);
    bar.setColorAt(0.0, QColor(252, 252, 252));
    bar.setColorAt(1.0, QColor(222, 224, 230));
    painter.fillRect(image.rect(), bar);
    painter.setPen(QColor(150, 150, 160));
    // Drawn before antialiasing is switched on, to keep the border crisp. A one-pixel outline
    // covers one more pixel than the rectangle's width and height, so 199 by 22 reaches the last
    // column and row.
    painter.drawRect(QRect(0, 0, 199, 22));
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The gradient's centre and focus lie up and left of the token's centre at (15, 11.5), so the
    // shine sits there. Beyond its radius of 9 the last stop continues, leaving the lower right
    // rim dark.
    QRadialGradient token(QPointF(13, 9), 9, QPointF(11, 8));
    token.setColorAt(0.0, side.shine);
    token.setColorAt(0.4, side.light);
    token.setColorAt(1.0, side.dark);
    painter.setPen(QPen(side.outline, 1.2));
    painter.setBrush(token);
    painter.drawEllipse(QPointF(15, 11.5), 7.5, 7.5);
    // Left aligned from x 28, past the token's edge at 22.5, so both texts begin at the same
    // place.
    const QPainterPath text =
        TextPath(playerOne ? QStringLiteral("Player 1's Turn") : QStringLiteral("Player 2's Turn"),
                 ArtFont(15, true), QRectF(28, 0, 168, 23), Qt::AlignLeft | Qt::AlignVCenter);
    // The same path shifted by one pixel, with no outline, is the shadow under the coloured text.
    DrawLettering(painter, text.translated(1, 1), QColor(0, 0, 0, 40), Qt::transparent, 0);
    DrawLettering(painter, text, side.base, side.outline, 0.5);
    return image;
}

QImage MakeLogo() {
    QImage image = NewPicture(50, 45, QColor(240, 240, 240));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF tile(1.5, 1.5, 47, 42);
    QPainterPath frame;
    frame.addRoundedRect(tile, 7, 7);
    painter.setClipPath(frame);
    // Red above the diagonal, blue below, each with its own light.
    QLinearGradient red(0, 0, 50, 45);
    red.setColorAt(0.0, RedSide().light);
    red.setColorAt(1.0, RedSide().dark);
    QLinearGradient blue(0, 0, 50, 45);
    blue.setColorAt(0.0, BlueSide().light);
    blue.setColorAt(1.0, BlueSide().dark);
    // Red fills the whole tile and the blue triangle then covers the half to the lower right.
    painter.fillRect(QRectF(0, 0, 50, 45), red);
    QPolygonF lower;
    lower << QPointF(50, 0) << QPointF(50, 45) << QPointF(0, 45);
    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    painter.drawPolygon(lower);
    // The frame's pen straddles the clip edge, so with clipping still on its outer half would be
    // cut away.
    painter.setClipping(false);
    painter.setPen(QPen(QColor(250, 206, 90), 2.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(frame);
    painter.setPen(QPen(QColor(90, 60, 10), 1));
    // The outline runs from 0.5 to 49.5 across and 0.5 to 44.5 down, so its one-pixel pen fills
    // exactly the outermost pixels.
    painter.drawRoundedRect(tile.adjusted(-1, -1, 1, 1), 8, 8);
    QLinearGradient ivory(0, 8, 0, 40);
    ivory.setColorAt(0.0, QColor(255, 252, 240));
    ivory.setColorAt(1.0, QColor(226, 206, 170));
    const QPainterPath knight = FigurePath(Knight, 34).translated(25, 40);
    PaintFigure(painter, knight, ivory, QColor(40, 24, 16));
    return image;
}

// Relies on King to Pawn being the six values 1 to 6 in the order of the names below: kind - 1
// picks the name, the 50-pixel column and the 45-pixel cell in the strip.
QImage MakePiecesPanel(const SpriteStrips& pieces) {
    QImage image = NewPicture(300, 120, Qt::black);
    const QColor face(192, 192, 196);
    {
        // Each painter lives in a block of its own so that it has ended before PutSprite is handed
        // the image; Qt lets one painter at a time work on an image.
        QPainter painter(&image);
        DrawRaisedPanel(painter, image.rect(), face);
    }
    static const char* const names[] = {"King", "Queen", "Bishop", "Knight", "Rook", "Pawn"};
    // A dished well under each piece, like a square of the board.
    {
        QPainter painter(&image);
        for (int kind = King; kind <= Pawn; ++kind) {
            const QRect well(50 * (kind - 1) + 3, 5, 44, 45);
            painter.fillRect(well, Mix(face, Qt::white, 0.18));
            // Dark top and left edges with light bottom and right ones make the well look sunken.
            // QRect's right and bottom are the last pixels inside, so all four lines lie within
            // it.
            painter.fillRect(QRect(well.left(), well.top(), well.width(), 1),
                             Mix(face, Qt::black, 0.3));
            painter.fillRect(QRect(well.left(), well.top(), 1, well.height()),
                             Mix(face, Qt::black, 0.3));
            painter.fillRect(QRect(well.left(), well.bottom(), well.width(), 1),
                             Mix(face, Qt::white, 0.6));
            painter.fillRect(QRect(well.right(), well.top(), 1, well.height()),
                             Mix(face, Qt::white, 0.6));
        }
    }
    for (int kind = King; kind <= Pawn; ++kind) {
        // The cell is 45 pixels wide and starts one pixel left of its well. For the pawn, kind 6,
        // the source starts at x 225 and lands at 252, with the well at 253.
        PutSprite(image, 50 * (kind - 1) + 2, 5, pieces.red, pieces.mask,
                  QRect(45 * (kind - 1), 0, 45, 45));
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int kind = King; kind <= Pawn; ++kind) {
        const QPainterPath name = TextPath(QString::fromLatin1(names[kind - 1]), ArtFont(11, true),
                                           QRectF(50 * (kind - 1), 52, 50, 18));
        painter.fillPath(name, QColor(30, 30, 40));
    }
    return image;
}

// A bare raised panel; nothing else is drawn on its face.
QImage MakeQueenedPanel() {
    QImage image = NewPicture(200, 200, Qt::black);
    QPainter painter(&image);
    DrawRaisedPanel(painter, image.rect(), QColor(153, 153, 153));
    return image;
}

QImage MakeWaitPanel() {
    QImage image = NewPicture(200, 150, Qt::black);
    QPainter painter(&image);
    const QColor face(192, 192, 196);
    DrawRaisedPanel(painter, image.rect(), face);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const SideColours& blue = BlueSide();
    const QPainterPath title =
        TextPath(QStringLiteral("Please wait..."), ArtFont(21, true), QRectF(0, 10, 200, 30));
    // A pale copy one pixel down and right goes under the title, so the letters look pressed into
    // the panel.
    DrawLettering(painter, title.translated(1, 1), QColor(255, 255, 255, 160), Qt::transparent, 0);
    QLinearGradient fill(0, 12, 0, 38);
    fill.setColorAt(0.0, blue.light);
    fill.setColorAt(1.0, blue.dark);
    DrawLettering(painter, title, fill, blue.outline, 0.6);
    const QPainterPath line = TextPath(QStringLiteral("The computer is thinking"),
                                       ArtFont(11, true), QRectF(0, 44, 200, 16));
    painter.fillPath(line, blue.dark);
    // Three dots fading out, as thoughts trailing off.
    for (int i = 0; i < 3; ++i) {
        painter.setPen(Qt::NoPen);
        // Shares of 0, 0.3 and 0.6 lead from the blue towards the panel's own colour. The dots sit
        // at x 88, 100 and 112, centred on the 200-pixel width.
        painter.setBrush(Mix(blue.base, face, i * 0.3));
        painter.drawEllipse(QPointF(88 + i * 12, 68), 2.6, 2.6);
    }
    return image;
}

namespace {

// The common ground of both icons: a rounded tile of 4 by 4 squares. Four squares of 15 pixels
// from 2 to 62 fill it exactly, and the corners outside stay transparent.
QImage IconTile(std::uint32_t seed) {
    QImage image(64, 64, QImage::Format_ARGB32);
    // A new QImage has undefined contents, so it must be cleared before anything is blended onto
    // it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(2, 2, 60, 60), 11, 11);
    painter.setClipPath(tile);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const bool light = (row + column) % 2 == 0;
            // One value per square, so each is a single flat shade, and the seed gives the two
            // icons different shades.
            const double grain = Noise(column * 3.1, row * 2.3, seed);
            painter.fillRect(QRectF(2 + 15 * column, 2 + 15 * row, 15, 15),
                             light ? Mix(QColor(240, 232, 216), QColor(222, 212, 194), grain)
                                   : Mix(QColor(104, 124, 118), QColor(82, 100, 96), grain));
        }
    }
    QLinearGradient sheen(0, 0, 0, 64);
    sheen.setColorAt(0.0, QColor(255, 255, 255, 70));
    sheen.setColorAt(0.5, QColor(255, 255, 255, 0));
    painter.fillRect(QRect(0, 0, 64, 64), sheen);
    // Clipping ends before the outline, whose two-pixel pen reaches one pixel outside the tile.
    painter.setClipping(false);
    painter.setPen(QPen(QColor(40, 34, 30), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tile);
    return image;
}

} // namespace

QImage MakeGameIcon() {
    QImage image = IconTile(41);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The pawn goes first so that the larger knight stands in front where they overlap.
    DrawFigure(painter, Pawn, QPointF(46, 57), 40, BlueSide());
    DrawFigure(painter, Knight, QPointF(26, 58), 50, RedSide());
    return image;
}

QImage MakeDesignerIcon() {
    QImage image = IconTile(43);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    DrawFigure(painter, Rook, QPointF(24, 56), 46, BlueSide());
    // A pencil across the corner: the position is being drawn up.
    painter.translate(44, 40);
    // From here the x axis runs along the pencil, with the eraser at -30 and the tip at 24. The
    // negative angle turns it anticlockwise, so the tip points up and right, near (59, 22).
    painter.rotate(-50);
    const QRectF shaft(-22, -5, 34, 10);
    QLinearGradient yellow(0, -5, 0, 5);
    yellow.setColorAt(0.0, QColor(255, 232, 120));
    yellow.setColorAt(1.0, QColor(214, 160, 30));
    painter.setPen(QPen(QColor(50, 36, 20), 1.4));
    painter.setBrush(yellow);
    painter.drawRect(shaft);
    painter.setBrush(QColor(236, 130, 140));
    painter.drawRoundedRect(QRectF(-30, -5, 8, 10), 2, 2);
    QPolygonF wood;
    wood << QPointF(12, -5) << QPointF(24, 0) << QPointF(12, 5);
    painter.setBrush(QColor(240, 206, 160));
    painter.drawPolygon(wood);
    QPolygonF lead;
    // At x 20 the wooden cone is about 1.7 to either side, so the lead carries on its slopes to
    // the same tip.
    lead << QPointF(20, -1.7) << QPointF(24, 0) << QPointF(20, 1.7);
    painter.setBrush(QColor(50, 50, 60));
    painter.drawPolygon(lead);
    return image;
}

} // namespace Art
