/*
 * Supplies the generator's drawing tools, which build shapes as painter paths and colour them in
 * separate steps. A figure starts as a chess glyph of the font, is scaled against the king and
 * moved to the origin, then filled with a gradient and overlaid with its own lines. Lettering
 * likewise goes from text to path to stroke and fill. Textures rest on an integer hash that gives
 * values to lattice points, which are blended into noise and summed over octaves, so equal
 * coordinates and seeds give equal pictures. The font families and the king's raw height are
 * worked out on first use and kept for the rest of the run.
 */
#include "ArtCommon.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QTransform>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace Art {

const SideColours& RedSide() {
    static const SideColours colours{QColor(58, 6, 10), QColor(138, 18, 24), QColor(204, 38, 40),
                                     QColor(238, 96, 80), QColor(255, 196, 170)};
    return colours;
}

const SideColours& BlueSide() {
    static const SideColours colours{QColor(6, 14, 60), QColor(20, 46, 140), QColor(40, 92, 212),
                                     QColor(98, 152, 246), QColor(196, 222, 255)};
    return colours;
}

namespace {

QString FontFamily(bool bold) {
    static QString regular;
    static QString heavy;
    static bool loaded = false;
    // Registers both font files once, on the first call for either weight. A file that cannot be
    // loaded, or that yields no family, falls back to the family name, which Qt then resolves
    // among the installed fonts.
    if (!loaded) {
        loaded = true;
        const auto load = [](const char* file) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
            const QStringList families =
                id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
            return families.isEmpty() ? QStringLiteral("DejaVu Sans") : families.first();
        };
        regular = load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        heavy = load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    }
    return bold ? heavy : regular;
}

// A switch rather than an offset, because Unicode orders these glyphs rook, bishop, knight while
// PieceKind has bishop, knight, rook. Any code outside the listed ones gives the pawn.
char16_t FigureGlyph(int kind) {
    switch (kind) {
    case King:
        return u'\u2654';
    case Queen:
        return u'\u2655';
    case Rook:
        return u'\u2656';
    case Bishop:
        return u'\u2657';
    case Knight:
        return u'\u2658';
    default:
        return u'\u2659';
    }
}

QPainterPath RawFigure(int kind) {
    QPainterPath path;
    // The size of 100 only sets the precision of the outline; FigurePath scales it away.
    path.addText(0, 0, ArtFont(100), QString(QChar(FigureGlyph(kind))));
    return path;
}

} // namespace

QFont ArtFont(double pixelSize, bool bold) {
    QFont font(FontFamily(bold));
    // Qt takes whole pixel sizes above zero, so 0.3, which rounds to 0, is raised to 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setBold(bold);
    // Hinting would bend the outlines to the pixel grid of one size, and these are scaled
    // afterwards as paths.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QImage NewPicture(int width, int height, const QColor& fill) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

QImage NewLayer(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so the layer has to be cleared before anything is
    // painted on it.
    image.fill(Qt::transparent);
    return image;
}

// Draws from the face outwards in one-pixel lines. QRect::right() is the last column inside, so a
// panel 10 wide at 0 has its outline in columns 0 and 9, the outer bevel in 1 and 8 and the inner
// one in 2 and 7.
void DrawRaisedPanel(QPainter& painter, const QRect& rect, const QColor& face) {
    const int x0 = rect.left();
    const int y0 = rect.top();
    const int x1 = rect.right();
    const int y1 = rect.bottom();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect, face);
    const QColor light = Mix(face, Qt::white, 0.6);
    const QColor lighter = Mix(face, Qt::white, 0.3);
    const QColor dark = Mix(face, Qt::black, 0.55);
    const QColor darker = Mix(face, Qt::black, 0.3);
    // Outer bevel row then inner bevel row, each a pair of L shapes.
    painter.fillRect(QRect(x0 + 1, y0 + 1, rect.width() - 2, 1), light);
    painter.fillRect(QRect(x0 + 1, y0 + 1, 1, rect.height() - 2), light);
    painter.fillRect(QRect(x0 + 2, y0 + 2, rect.width() - 4, 1), lighter);
    painter.fillRect(QRect(x0 + 2, y0 + 2, 1, rect.height() - 4), lighter);
    // Painted after the light lines, so the corners both share, top right and bottom left, come
    // out dark.
    painter.fillRect(QRect(x0 + 1, y1 - 1, rect.width() - 2, 1), dark);
    painter.fillRect(QRect(x1 - 1, y0 + 1, 1, rect.height() - 2), dark);
    painter.fillRect(QRect(x0 + 2, y1 - 2, rect.width() - 4, 1), darker);
    painter.fillRect(QRect(x1 - 2, y0 + 2, 1, rect.height() - 4), darker);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen covers one column and row more than the rectangle's size, hence the minus 1.
    painter.drawRect(QRect(x0, y0, rect.width() - 1, rect.height() - 1));
    painter.restore();
}

QPainterPath FigurePath(int kind, double kingHeight) {
    // Measured once and used for every kind, which keeps the figures in proportion: if the raw
    // king is 80 tall and 40 is wanted, everything is halved, and a raw pawn of 60 becomes 30.
    static const double kingRawHeight = RawFigure(King).boundingRect().height();
    const QPainterPath raw = RawFigure(kind);
    const QRectF box = raw.boundingRect();
    const double scale = kingHeight / kingRawHeight;
    QTransform transform;
    transform.scale(scale, scale);
    // QTransform applies the operation added last first, so the glyph is moved in its raw units
    // and then scaled. The figure ends up above the origin, at negative y.
    transform.translate(-box.center().x(), -box.bottom());
    return transform.map(raw);
}

void PaintFigure(QPainter& painter, const QPainterPath& figure, const QBrush& body,
                 const QColor& lines) {
    // The glyph is drawn as lines with hollow insides; filling each contour on its own gives
    // the solid silhouette beneath them.
    for (const QPolygonF& contour : figure.toSubpathPolygons()) {
        QPainterPath part;
        part.addPolygon(contour);
        part.closeSubpath();
        painter.fillPath(part, body);
    }
    // Has to come last, since the contour fills above also cover the lines.
    painter.fillPath(figure, lines);
}

QBrush FigureBody(const QRectF& box, const SideColours& side) {
    // The gradient runs across the full width but down only 35% of the height, which tilts its
    // bands; the brightest one lies 40% along. For a box of 100 by 100 at the origin it goes from
    // (0, 0) to (100, 35).
    QLinearGradient body(box.topLeft(), QPointF(box.right(), box.top() + box.height() * 0.35));
    body.setColorAt(0.0, side.base);
    body.setColorAt(0.28, side.light);
    body.setColorAt(0.40, side.shine);
    body.setColorAt(0.55, side.light);
    body.setColorAt(0.80, side.base);
    body.setColorAt(1.0, side.dark);
    return body;
}

void DrawFigure(QPainter& painter, int kind, const QPointF& bottom, double kingHeight,
                const SideColours& side, bool mirrored) {
    painter.save();
    painter.translate(bottom);
    if (mirrored) {
        // Applied after the translation, so the figure flips about the vertical line through
        // `bottom` and stays in place. The gradient flips with it, which puts the light on the
        // right.
        painter.scale(-1, 1);
    }
    const QPainterPath figure = FigurePath(kind, kingHeight);
    PaintFigure(painter, figure, FigureBody(figure.boundingRect(), side), side.outline);
    painter.restore();
}

QPainterPath StarPath(const QPointF& centre, double outer, double inner, double turn) {
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, outer and inner in turn. With y growing downwards, -90
        // degrees points up, so an unturned star has a tip at the top.
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5 + turn;
        const QPointF point =
            centre + QPointF(std::cos(angle), std::sin(angle)) * (i % 2 == 0 ? outer : inner);
        if (i == 0) {
            star.moveTo(point);
        } else {
            star.lineTo(point);
        }
    }
    star.closeSubpath();
    return star;
}

QPainterPath TextPath(const QString& text, const QFont& font, const QRectF& box,
                      Qt::Alignment alignment) {
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    double x = box.left();
    if (alignment & Qt::AlignHCenter) {
        x = box.center().x() - width / 2;
    } else if (alignment & Qt::AlignRight) {
        x = box.right() - width;
    }
    // Centres the span from ascent to descent, not the ink of the letters: with the centre at 50,
    // ascent 20 and descent 6, the baseline is 57 and the text spans 37 to 63. Text wider than the
    // box runs over its edges.
    double baseline = box.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    if (alignment & Qt::AlignTop) {
        baseline = box.top() + metrics.ascent();
    } else if (alignment & Qt::AlignBottom) {
        baseline = box.bottom() - metrics.descent();
    }
    QPainterPath path;
    path.addText(x, baseline, font, text);
    return path;
}

void DrawLettering(QPainter& painter, const QPainterPath& text, const QBrush& fill,
                   const QColor& outline, double outlineWidth) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (outlineWidth > 0) {
        // The stroke is centred on the contour and the fill then covers its inner half, so a pen
        // of twice the width leaves `outlineWidth` visible outside.
        painter.strokePath(
            text, QPen(outline, outlineWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    painter.fillPath(text, fill);
    painter.restore();
}

// Every step can be undone modulo 2^32, so different inputs give different results; zero stays
// zero.
std::uint32_t Hash(std::uint32_t value) {
    value ^= value >> 16;
    value *= 0x7feb352dU;
    value ^= value >> 15;
    value *= 0x846ca68bU;
    value ^= value >> 16;
    return value;
}

namespace {

double Lattice(int x, int y, std::uint32_t seed) {
    const std::uint32_t h = Hash(static_cast<std::uint32_t>(x) * 0x9e3779b1U ^
                                 Hash(static_cast<std::uint32_t>(y) + seed * 0x85ebca6bU));
    // The low 24 bits divided by their largest value, so both 0 and 1 can occur.
    return (h & 0xffffffU) / double(0xffffff);
}

double Smooth(double t) {
    // Has zero slope at 0 and 1, so neighbouring noise cells join without a crease; 0.25 gives
    // 0.15625.
    return t * t * (3 - 2 * t);
}

} // namespace

double Noise(double x, double y, std::uint32_t seed) {
    // Floor rather than a plain cast, which would round negatives towards zero: -0.25 belongs to
    // cell -1 with fraction 0.75.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const double tx = Smooth(x - fx);
    const double ty = Smooth(y - fy);
    const double top = Lattice(ix, iy, seed) * (1 - tx) + Lattice(ix + 1, iy, seed) * tx;
    const double bottom = Lattice(ix, iy + 1, seed) * (1 - tx) + Lattice(ix + 1, iy + 1, seed) * tx;
    return top * (1 - ty) + bottom * ty;
}

// Each octave has half the weight of the one before and about twice its frequency; a factor of
// 2.03 instead of 2 keeps their lattices from lining up. Dividing by the weights' sum, 0.875 for
// three octaves, holds the result in [0, 1]. `octaves` must be at least 1, or this divides zero by
// zero.
double Fractal(double x, double y, int octaves, std::uint32_t seed) {
    double sum = 0;
    double weight = 0.5;
    double total = 0;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += weight * Noise(x, y, seed + static_cast<std::uint32_t>(octave) * 101U);
        total += weight;
        x *= 2.03;
        y *= 2.03;
        weight *= 0.5;
    }
    return sum / total;
}

QColor Mix(const QColor& from, const QColor& to, double t) {
    // Values outside the range stop at the end colours, which Scaled in the board code relies on.
    // Alpha is not mixed: the result is opaque.
    t = std::clamp(t, 0.0, 1.0);
    const auto channel = [t](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * t));
    };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

bool SavePicture(const QImage& image, const QString& path, const char* format) {
    if (image.save(path, format)) {
        return true;
    }
    std::fprintf(stderr, "orvik_artgen: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace Art
