#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <cstdint>

class QPainter;

// Shared tools of the art generator: fonts, colours, panels, lettering, noise.
namespace Art {

// The five shades every picture of one side is painted with, darkest first.
struct SideColours {
    QColor outline;
    QColor dark;
    QColor base;
    QColor light;
    QColor shine;
};

const SideColours& RedSide();
const SideColours& BlueSide();

// Piece codes as the game numbers them.
enum PieceKind { King = 1, Queen = 2, Bishop = 3, Knight = 4, Rook = 5, Pawn = 6 };

// DejaVu Sans at a pixel size, loaded from its file where Debian puts it so that the pictures do
// not depend on the machine's font configuration.
QFont ArtFont(double pixelSize, bool bold = false);

// An opaque picture filled with one colour, and a transparent layer to paint on.
QImage NewPicture(int width, int height, const QColor& fill);
QImage NewLayer(int width, int height);

// A raised panel: black outline, light bevel top and left, dark bevel bottom and right.
void DrawRaisedPanel(QPainter& painter, const QRect& rect, const QColor& face);

// The outline of a chess figure (DejaVu's outlined glyph), drawn so that the king is `kingHeight`
// pixels tall and every figure keeps its size relative to the king; the bounding box of the
// figure has its bottom centre at the origin.
QPainterPath FigurePath(int kind, double kingHeight);

// Fills the figure with `body` and draws its own lines over it in `lines`: the classic look.
void PaintFigure(QPainter& painter, const QPainterPath& figure, const QBrush& body,
                 const QColor& lines);

// The body of a figure lit from the upper left like a turned piece, across its bounding box.
QBrush FigureBody(const QRectF& box, const SideColours& side);
// A figure in a side's colours standing with its bottom centre at `bottom`, facing left or
// (mirrored) right.
void DrawFigure(QPainter& painter, int kind, const QPointF& bottom, double kingHeight,
                const SideColours& side, bool mirrored = false);

// A five-pointed star, turned by `turn` radians.
QPainterPath StarPath(const QPointF& centre, double outer, double inner, double turn = 0);

// Text laid out in a box as a path, so that it can be outlined and filled with a gradient.
QPainterPath TextPath(const QString& text, const QFont& font, const QRectF& box,
                      Qt::Alignment alignment = Qt::AlignCenter);
void DrawLettering(QPainter& painter, const QPainterPath& text, const QBrush& fill,
                   const QColor& outline, double outlineWidth);

// Deterministic value noise in [0, 1] and its fractal sum.
std::uint32_t Hash(std::uint32_t value);
double Noise(double x, double y, std::uint32_t seed);
double Fractal(double x, double y, int octaves, std::uint32_t seed);

// A colour between two others, t from 0 to 1.
QColor Mix(const QColor& from, const QColor& to, double t);

// Writes a picture, reporting failure on stderr; returns success.
bool SavePicture(const QImage& image, const QString& path, const char* format);

} // namespace Art
