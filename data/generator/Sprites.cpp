/*
 * Paints the pieces with soft edges, then reduces them to hard-edged strips that can be drawn by
 * AND and OR. FigurePath outlines are measured to choose a size, painted onto separate layers, and
 * each pixel is then given to the piece or to the background. Red and blue share one mask, so both
 * must cover the same pixels. Where the mask is white the sprite has to stay black, because
 * PutSprite ORs it over the board and a stray colour would show there.
 */
#include "Sprites.h"

#include "ArtCommon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace Art {

namespace {

constexpr int PieceCell = 45;
constexpr int TakenWidth = 15;
constexpr int TakenHeight = 20;

// The king height at which every figure of the list fits into the box.
double FittingKingHeight(std::initializer_list<int> kinds, double width, double height) {
    // Figures are measured at king height 100 and scaled from there, which relies on FigurePath
    // growing in proportion. A figure 80 wide and 100 high in a 15 by 19 box gives min(19, 18.75,
    // 19) = 18.75.
    double kingHeight = height;
    for (const int kind : kinds) {
        const QRectF box = FigurePath(kind, 100).boundingRect();
        kingHeight = std::min({kingHeight, 100 * width / box.width(), 100 * height / box.height()});
    }
    return kingHeight;
}

void PaintToken(QPainter& painter, const QPointF& centre, int kind, double kingHeight,
                const SideColours& side) {
    const double radius = 20.5;
    painter.setPen(Qt::NoPen);
    painter.setBrush(side.outline);
    painter.drawEllipse(centre, radius, radius);

    QRadialGradient body(centre, radius - 1.2, centre + QPointF(-7, -8));
    body.setColorAt(0.0, side.shine);
    body.setColorAt(0.25, side.light);
    body.setColorAt(0.7, side.base);
    body.setColorAt(1.0, side.dark);
    painter.setBrush(body);
    painter.drawEllipse(centre, radius - 1.4, radius - 1.4);

    // An engraved ring just inside the rim.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Mix(side.dark, side.outline, 0.3), 1.1));
    painter.drawEllipse(centre, radius - 4.2, radius - 4.2);
    painter.setPen(QPen(Mix(side.light, side.base, 0.4), 0.9));
    painter.drawEllipse(centre, radius - 5.3, radius - 5.3);
    painter.setPen(Qt::NoPen);

    // An ivory figure inlaid in the disc, with a dark relief shadow below right.
    const QPainterPath shape = FigurePath(kind, kingHeight);
    const QRectF box = shape.boundingRect();
    // Moving down by half the height centres the figure, provided FigurePath stands it on y = 0
    // and draws upwards.
    const QPainterPath figure = shape.translated(centre.x(), centre.y() + box.height() / 2 + 0.5);
    const QPainterPath shadow = figure.translated(1.0, 1.0);
    // Filling each contour alone keeps nested contours from becoming holes, so the shadow is
    // solid.
    for (const QPolygonF& contour : shadow.toSubpathPolygons()) {
        QPainterPath part;
        part.addPolygon(contour);
        painter.fillPath(part, Mix(side.dark, side.outline, 0.5));
    }
    QLinearGradient ivory(figure.boundingRect().topLeft(), figure.boundingRect().bottomRight());
    ivory.setColorAt(0.0, QColor(255, 250, 238));
    ivory.setColorAt(0.6, QColor(242, 228, 200));
    ivory.setColorAt(1.0, QColor(214, 194, 160));
    PaintFigure(painter, figure, ivory, side.outline);
}

// Turns the two painted layers into sprites and one shared mask: a pixel belongs to the piece
// where either layer is at least half covered, and there it takes its layer's own colour, so
// the AND-OR drawing shows exactly that colour; elsewhere the sprites are black.
SpriteStrips Harden(const QImage& redLayer, const QImage& blueLayer) {
    const int width = redLayer.width();
    const int height = redLayer.height();
    SpriteStrips strips{NewPicture(width, height, Qt::black), NewPicture(width, height, Qt::black),
                        NewPicture(width, height, Qt::white)};
    // ARGB32 stores colour not multiplied by alpha. A premultiplied 100 at alpha 128 becomes about
    // 199 here, so half-covered edge pixels are not darkened when they turn opaque.
    const QImage red = redLayer.convertToFormat(QImage::Format_ARGB32);
    const QImage blue = blueLayer.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        const auto* redIn = reinterpret_cast<const QRgb*>(red.constScanLine(y));
        const auto* blueIn = reinterpret_cast<const QRgb*>(blue.constScanLine(y));
        auto* redOut = reinterpret_cast<QRgb*>(strips.red.scanLine(y));
        auto* blueOut = reinterpret_cast<QRgb*>(strips.blue.scanLine(y));
        auto* maskOut = reinterpret_cast<QRgb*>(strips.mask.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The larger alpha decides for both colours, which is what lets them share a mask: 90
            // and 140 keep the pixel, 90 and 127 leave it blank.
            if (std::max(qAlpha(redIn[x]), qAlpha(blueIn[x])) < 128) {
                continue;
            }
            maskOut[x] = qRgb(0, 0, 0);
            redOut[x] = qRgb(qRed(redIn[x]), qGreen(redIn[x]), qBlue(redIn[x]));
            blueOut[x] = qRgb(qRed(blueIn[x]), qGreen(blueIn[x]), qBlue(blueIn[x]));
        }
    }
    return strips;
}

} // namespace

// One king height serves all six kinds, so the pieces keep their relative sizes. Each painter ends
// with its loop pass, before Harden reads the layers.
SpriteStrips MakePieceStrips(int style) {
    const double kingHeight =
        style == Tokens ? FittingKingHeight({King, Queen, Bishop, Knight, Rook, Pawn}, 27, 27)
                        : FittingKingHeight({King, Queen, Bishop, Knight, Rook, Pawn}, 41, 41);
    QImage layers[2] = {NewLayer(6 * PieceCell, PieceCell), NewLayer(6 * PieceCell, PieceCell)};
    const SideColours* sides[2] = {&RedSide(), &BlueSide()};
    for (int which = 0; which < 2; ++which) {
        QPainter painter(&layers[which]);
        painter.setRenderHint(QPainter::Antialiasing, true);
        for (int kind = King; kind <= Pawn; ++kind) {
            // Kind 3 gets the cell from x = 90 to 135, centred on 112.5. The clip keeps its edges
            // out of the next cell, where they would enter another piece's mask.
            const double left = PieceCell * (kind - 1);
            painter.save();
            painter.setClipRect(QRectF(left, 0, PieceCell, PieceCell));
            if (style == Tokens) {
                PaintToken(painter, QPointF(left + 22.5, 22.5), kind, kingHeight, *sides[which]);
            } else {
                DrawFigure(painter, kind, QPointF(left + 22.5, 43), kingHeight, *sides[which]);
            }
            painter.restore();
        }
    }
    return Harden(layers[0], layers[1]);
}

SpriteStrips MakeTakenStrips() {
    // Too small for antialiased lines: each figure as large as its cell allows, a solid
    // silhouette with a crisp one-pixel outline, shaded across from the lit left side, with the
    // figure's strongest inner lines drawn in.
    QImage silhouette = NewLayer(100, TakenHeight);
    QImage lines = NewLayer(100, TakenHeight);
    double figureLeft[Pawn + 1] = {};
    double figureWidth[Pawn + 1] = {};
    {
        QPainter body(&silhouette);
        QPainter detail(&lines);
        body.setRenderHint(QPainter::Antialiasing, true);
        detail.setRenderHint(QPainter::Antialiasing, true);
        for (int kind = Queen; kind <= Pawn; ++kind) {
            const double left = TakenWidth * (kind - 1);
            // Each kind is fitted by itself, so sizes are not in proportion here. A height of 19
            // with the foot at 19.5 leaves half a pixel free above and below.
            const double kingHeight = FittingKingHeight({kind}, TakenWidth, TakenHeight - 1);
            const QPainterPath figure =
                FigurePath(kind, kingHeight).translated(left + 7.5, TakenHeight - 0.5);
            figureLeft[kind] = figure.boundingRect().left();
            figureWidth[kind] = figure.boundingRect().width();
            // Single contours add up to a solid silhouette, while the whole path filled below
            // follows its own fill rule and may leave gaps. That difference separates inner lines
            // from plain surface.
            for (const QPolygonF& contour : figure.toSubpathPolygons()) {
                QPainterPath part;
                part.addPolygon(contour);
                body.fillPath(part, Qt::white);
            }
            detail.fillPath(figure, Qt::white);
        }
    }
    SpriteStrips strips{NewPicture(100, TakenHeight, Qt::black),
                        NewPicture(100, TakenHeight, Qt::black),
                        NewPicture(100, TakenHeight, Qt::white)};
    for (int y = 0; y < TakenHeight; ++y) {
        for (int x = 0; x < 100; ++x) {
            const int cellLeft = x / TakenWidth * TakenWidth;
            // A neighbour in another cell counts as outside, so a figure touching its cell border
            // still gets an outline there.
            const auto inside = [&](int nx, int ny) {
                return nx >= cellLeft && nx < cellLeft + TakenWidth && ny >= 0 &&
                       ny < TakenHeight && qAlpha(silhouette.pixel(nx, ny)) >= 110;
            };
            // Six cells of 15 use 90 columns, so columns 90 to 99 stay blank. The skip also comes
            // before the division by figureWidth, which is 0 for the king's empty cell.
            if (x >= 100 - 100 % TakenWidth || !inside(x, y)) {
                continue;
            }
            const int kind = x / TakenWidth + 1;
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            const bool line = qAlpha(lines.pixel(x, y)) >= 170;
            // Runs from 0 at the figure's left edge to 1 at its right, taken at the pixel centre:
            // with left 16 and width 12, x = 21 gives 5.5 / 12, about 0.46.
            const double across = (x + 0.5 - figureLeft[kind]) / figureWidth[kind];
            const auto shade = [&](const SideColours& side) {
                if (edge) {
                    return side.outline.rgb();
                }
                if (line) {
                    return Mix(side.dark, side.outline, 0.4).rgb();
                }
                if (across < 0.45) {
                    // The highlight peaks at 0.33 and fades on both sides; at 0.25 the share is
                    // 0.68.
                    return Mix(side.base, side.shine, 1 - std::abs(across - 0.33) * 4).rgb();
                }
                return Mix(side.base, side.dark, (across - 0.45) * 1.5).rgb();
            };
            strips.mask.setPixel(x, y, qRgb(0, 0, 0));
            strips.red.setPixel(x, y, shade(RedSide()));
            strips.blue.setPixel(x, y, shade(BlueSide()));
        }
    }
    return strips;
}

// The frame is two pixels wide at the left and top but three at the right and bottom, leaving a 45
// by 45 opening, the size of a piece cell.
QImage MakeSelect() {
    QImage frame = NewPicture(50, 50, Qt::black);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 50; ++x) {
            if (x < 2 || y < 2 || x > 46 || y > 46) {
                frame.setPixel(x, y, qRgb(0, 255, 0));
            }
        }
    }
    return frame;
}

// Derived from the frame itself, so the two cannot drift apart. The comparison includes alpha and
// therefore needs opaque black pixels.
QImage MakeSelectMask() {
    QImage mask = MakeSelect();
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 50; ++x) {
            mask.setPixel(x, y,
                          mask.pixel(x, y) == qRgb(0, 0, 0) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
    }
    return mask;
}

void PutSprite(QImage& target, int x, int y, const QImage& sprite, const QImage& mask,
               const QRect& cell) {
    for (int row = 0; row < cell.height(); ++row) {
        for (int column = 0; column < cell.width(); ++column) {
            const QPoint at(x + column, y + row);
            if (!target.rect().contains(at)) {
                continue;
            }
            const QPoint from = cell.topLeft() + QPoint(column, row);
            // A white mask pixel keeps the board and a black one clears it for the sprite's
            // colour. Only the target is bounds-checked, so cell must lie within both sprite and
            // mask.
            const QRgb value = (target.pixel(at) & mask.pixel(from)) | sprite.pixel(from);
            target.setPixel(at, value | 0xff000000U);
        }
    }
}

} // namespace Art
