/*
 * Paints the two notice pictures with QPainter from back to front, so the order of the calls
 * decides what covers what. Sky and floor come first, then the wizard in the colours of the side
 * that is not named, then the effects that start near the point DrawWizard returns, and the title
 * last or nearly so. The helpers share no state but the painter they are handed; some save and
 * restore it, others leave their pen and brush set for the next call. Stars, sparkles and bolts
 * are scattered by Hash over fixed seeds, so changing a seed rearranges them.
 */
#include "Notices.h"

#include "ArtCommon.h"
#include "Wizard.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <numbers>
#include <vector>

namespace Art {

namespace {

// A night sky with stars over a plain stone floor that starts at `floorTop`.
void DrawNight(QPainter& painter, const QSize& size, int floorTop, std::uint32_t seed) {
    QLinearGradient sky(0, 0, 0, floorTop);
    sky.setColorAt(0.0, QColor(14, 12, 44));
    sky.setColorAt(0.7, QColor(40, 30, 86));
    sky.setColorAt(1.0, QColor(78, 52, 112));
    painter.fillRect(QRect(0, 0, size.width(), floorTop), sky);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 70; ++i) {
        // Each star takes three seeds in a row, so no two stars share one: with seed 11, star 4
        // uses 23, 24 and 25.
        const double x = Hash(seed + i * 3) % size.width();
        // Stars keep clear of the 30 pixels above the floor: with floorTop 284 the values end at
        // 253. std::max holds the divisor at 1 or more, since a floorTop of 30 would otherwise
        // make it zero.
        const double y = Hash(seed + i * 3 + 1) % std::max(1, floorTop - 30);
        // Runs from 120 to 255 and becomes the alpha; the 25 values above 230 also get the larger
        // radius.
        const int bright = 120 + Hash(seed + i * 3 + 2) % 136;
        const double radius = bright > 230 ? 1.3 : 0.8;
        painter.setBrush(QColor(255, 255, 230, bright));
        painter.drawEllipse(QPointF(x + 0.5, y + 0.5), radius, radius);
    }
    // Lit near the horizon, then one plain colour where the buttons lie.
    QLinearGradient floor(0, floorTop, 0, floorTop + 12);
    // The gradient is 12 pixels tall, and Qt's default pad spread carries its last stop on down to
    // the bottom edge.
    floor.setColorAt(0.0, QColor(70, 60, 82));
    floor.setColorAt(1.0, QColor(46, 40, 58));
    painter.fillRect(QRect(0, floorTop, size.width(), size.height() - floorTop), floor);
    painter.fillRect(QRect(0, floorTop, size.width(), 1), QColor(110, 96, 124));
}

// Draws a crescent by cutting a second circle out of the first. The cutter has 0.9 of the radius
// and sits right of and above the centre, so the lit part is at the lower left, about 0.66 of the
// radius at its thickest. The halo goes down first and therefore shows through the cut; its alpha
// reaches 0 at its own edge, which leaves no visible rim.
void DrawMoon(QPainter& painter, const QPointF& centre, double radius) {
    QRadialGradient halo(centre, radius * 2.6);
    halo.setColorAt(0.0, QColor(255, 250, 220, 90));
    halo.setColorAt(1.0, QColor(255, 250, 220, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    painter.drawEllipse(centre, radius * 2.6, radius * 2.6);
    QPainterPath moon;
    moon.addEllipse(centre, radius, radius);
    QPainterPath bite;
    bite.addEllipse(centre + QPointF(radius * 0.5, -radius * 0.25), radius * 0.9, radius * 0.9);
    painter.setBrush(QColor(255, 246, 200));
    painter.drawPath(moon.subtracted(bite));
}

// The box both places the text and spans the gradient, so the colour bands follow the box and not
// the height of the letters.
void DrawTitle(QPainter& painter, const QString& text, const QRectF& box, double pixelSize,
               const SideColours& side) {
    const QPainterPath path = TextPath(text, ArtFont(pixelSize, true), box);
    QLinearGradient fill(0, box.top(), 0, box.bottom());
    fill.setColorAt(0.0, side.shine);
    fill.setColorAt(0.45, side.light);
    fill.setColorAt(1.0, side.base);
    // A soft light halo, then a dark outline, then the lettering.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The pen is centred on the outline, so 9 pixels of width put 4.5 outside the letters; the
    // inner half is covered by the lettering.
    painter.strokePath(
        path, QPen(QColor(255, 255, 255, 60), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.restore();
    DrawLettering(painter, path, fill, side.outline, 2.2);
}

// Strings 14 four-pointed sparkles along the line between two points. The points must differ,
// because the sideways direction is divided by the distance between them.
void DrawSparkles(QPainter& painter, const QPointF& from, const QPointF& to, std::uint32_t seed) {
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 14; ++i) {
        const double t = (i + 0.5) / 14;
        // The modulo comes before the division, giving -0.5 to 0.49 and so a sideways shift of -17
        // to about 16.7 pixels. The sine factor below, with 3.1 close to pi, shrinks it towards
        // both ends, so the trail is widest in the middle.
        const double wobble = (Hash(seed + i) % 100 / 100.0 - 0.5) * 34;
        const QPointF along = to - from;
        const QPointF normal(-along.y(), along.x());
        const double length = std::hypot(along.x(), along.y());
        const QPointF at = from + along * t + normal / length * wobble * std::sin(t * 3.1);
        const double size = 1.8 + Hash(seed + 40 + i) % 30 / 10.0;
        painter.setBrush(QColor(255, 240, 170, 140 + Hash(seed + 80 + i) % 110));
        QPainterPath sparkle;
        // The centre is the control point of all four curves, which pulls the sides inwards
        // between the tips. The tips lie 2 * size out, from 3.6 to 9.4 pixels.
        sparkle.moveTo(at + QPointF(0, -size * 2));
        sparkle.quadTo(at, at + QPointF(size * 2, 0));
        sparkle.quadTo(at, at + QPointF(0, size * 2));
        sparkle.quadTo(at, at + QPointF(-size * 2, 0));
        sparkle.quadTo(at, at + QPointF(0, -size * 2));
        painter.drawPath(sparkle);
    }
}

// The tick: a thick check mark in the side's colours.
void DrawTick(QPainter& painter, const QPointF& centre, double size, const SideColours& side) {
    // Offsets are fractions of size, so the shape scales with it, unlike the shadow's fixed shift
    // of 4 and 5 pixels.
    QPainterPath tick;
    tick.moveTo(centre + QPointF(-0.42, 0.02) * size);
    tick.lineTo(centre + QPointF(-0.12, 0.34) * size);
    tick.quadTo(centre + QPointF(0.12, -0.1) * size, centre + QPointF(0.46, -0.42) * size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(
        QPen(QColor(0, 0, 0, 70), size * 0.24, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick.translated(4, 5));
    // The same path is stroked wide and then narrower, and the difference is the rim: at size 112
    // the widths are about 26.9 and 19, leaving nearly 4 pixels of outline on each side.
    painter.setPen(QPen(side.outline, size * 0.24, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
    QLinearGradient fill(centre + QPointF(-0.4, -0.4) * size, centre + QPointF(0.4, 0.4) * size);
    fill.setColorAt(0.0, side.light);
    fill.setColorAt(0.5, side.base);
    fill.setColorAt(1.0, side.dark);
    painter.setPen(QPen(QBrush(fill), size * 0.17, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
    painter.setPen(QPen(Mix(side.shine, Qt::white, 0.3), size * 0.035, Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    painter.drawPath(tick.translated(-size * 0.025, -size * 0.03));
    painter.restore();
}

// A jagged bolt from `from` to `to`, by repeated midpoint displacement.
std::vector<QPointF> Bolt(const QPointF& from, const QPointF& to, std::uint32_t seed) {
    // Every round replaces each segment by two, so the single segment grows to 32 and the result
    // has 33 points. MakeMateNotice indexes into the result and relies on that count. Both end
    // points pass through unchanged.
    std::vector<QPointF> points{from, to};
    double spread = 0.22;
    for (int round = 0; round < 5; ++round) {
        std::vector<QPointF> finer;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const QPointF a = points[i];
            const QPointF b = points[i + 1];
            const QPointF along = b - a;
            // Left at the segment's own length, so the shift is a fraction of that length: up to
            // 0.22 in the first round, and 0.62 times the previous limit in each later one.
            const QPointF normal(-along.y(), along.x());
            const double shift =
                (Hash(seed + round * 97 + static_cast<std::uint32_t>(i)) % 1000 / 1000.0 - 0.5) *
                2 * spread;
            finer.push_back(a);
            finer.push_back((a + b) / 2 + normal * shift);
        }
        // The loop emits the start and the midpoint of each segment, so the very last point has to
        // be added here.
        finer.push_back(points.back());
        points = finer;
        spread *= 0.62;
    }
    return points;
}

// Needs at least one point, since it reads the front. The bolt is stroked as one path, so the
// translucent layers do not build up where segments meet.
void DrawBolt(QPainter& painter, const std::vector<QPointF>& points, double width) {
    QPainterPath path;
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        path.lineTo(points[i]);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    // Widest and faintest first, so the white core ends on top. A width of 2.4 gives strokes of
    // 12, 6.24, 3.36 and 1.44 pixels.
    const struct {
        double width;
        QColor colour;
    } layers[] = {{width * 5, QColor(150, 170, 255, 40)},
                  {width * 2.6, QColor(170, 200, 255, 110)},
                  {width * 1.4, QColor(220, 235, 255, 220)},
                  {width * 0.6, QColor(255, 255, 255)}};
    for (const auto& layer : layers) {
        painter.setPen(QPen(layer.colour, layer.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
    painter.restore();
}

void DrawStruckKing(QPainter& painter, const QPointF& bottom, double height, double tilt,
                    const SideColours& side) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 80));
    // Drawn before the painter is turned, so the shadow stays flat on the floor while the king
    // leans.
    painter.drawEllipse(bottom + QPointF(8, 2), height * 0.42, height * 0.06);
    // Moving the origin to the foot before rotating makes the king pivot there. A positive tilt
    // turns clockwise, to the right.
    painter.translate(bottom);
    painter.rotate(tilt);
    DrawFigure(painter, King, QPointF(0, 0), height, side);
    painter.restore();
}

// Rays of light bursting where the bolt strikes.
void DrawBurst(QPainter& painter, const QPointF& at, double radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QRadialGradient flash(at, radius);
    flash.setColorAt(0.0, QColor(255, 255, 255, 230));
    flash.setColorAt(0.25, QColor(230, 240, 255, 150));
    flash.setColorAt(1.0, QColor(180, 200, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(flash);
    painter.drawEllipse(at, radius, radius);
    painter.setPen(QPen(QColor(255, 250, 200, 200), 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 10; ++i) {
        // Ten rays 36 degrees apart, turned by 0.2 radians so that none is exactly level. Even
        // rays reach 0.95 of the radius and odd ones 0.7: 28.5 and 21 pixels for a radius of 30.
        const double angle = i * std::numbers::pi / 5 + 0.2;
        const double inner = radius * 0.35;
        const double outer = radius * (i % 2 == 0 ? 0.95 : 0.7);
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter.drawLine(at + direction * inner, at + direction * outer);
    }
    painter.restore();
}

} // namespace

QImage MakeCheckNotice(bool redInCheck) {
    const SideColours& checked = redInCheck ? RedSide() : BlueSide();
    const SideColours& wizard = redInCheck ? BlueSide() : RedSide();
    QImage image = NewPicture(284, 350, Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    DrawNight(painter, image.size(), 284, redInCheck ? 11 : 12);
    DrawMoon(painter, QPointF(246, 74), 15);

    WizardPose pose;
    pose.feet = QPointF(92, 290);
    pose.scale = 0.98;
    const QPointF orb = DrawWizard(painter, pose, wizard);
    const QPointF tickCentre(212, 178);
    // The trail needs the point DrawWizard returned, so the wizard comes first. It ends beside the
    // tick's short arm, and the tick is painted afterwards, over any overlap.
    DrawSparkles(painter, orb + QPointF(10, 8), tickCentre + QPointF(-36, -6), 31);
    DrawTick(painter, tickCentre, 112, checked);

    DrawTitle(painter,
              redInCheck ? QStringLiteral("Red is in Check!") : QStringLiteral("Blue is in Check!"),
              QRectF(4, 6, 276, 40), 25, checked);
    // Starts at x 100 to leave the lower left corner free.
    const QPainterPath hint =
        TextPath(QStringLiteral("Guard your King!"), ArtFont(13, true), QRectF(100, 304, 178, 26));
    DrawLettering(painter, hint, QColor(236, 228, 246), QColor(30, 24, 40), 1.2);
    return image;
}

QImage MakeMateNotice(bool redMated) {
    const SideColours& mated = redMated ? RedSide() : BlueSide();
    const SideColours& wizard = redMated ? BlueSide() : RedSide();
    QImage image = NewPicture(418, 369, Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    DrawNight(painter, image.size(), 306, redMated ? 21 : 22);

    WizardPose pose;
    pose.feet = QPointF(104, 312);
    pose.scale = 1.0;
    pose.staffTilt = 38;
    const QPointF orb = DrawWizard(painter, pose, wizard);

    const QPointF kingBottom(306, 306);
    DrawStruckKing(painter, kingBottom, 156, 11, mated);
    // At (268, 194), on the left of the leaning king. Bolt and burst are drawn after him and so
    // lie in front.
    const QPointF strike = kingBottom + QPointF(-38, -112);
    const std::vector<QPointF> bolt = Bolt(orb, strike, redMated ? 5 : 6);
    DrawBolt(painter, bolt, 2.4);
    // A thinner branch leaves the main bolt at point 12 of 0 to 32 and ends 34 pixels right and 40
    // down from there. Fewer rounds in Bolt could put this index out of range.
    DrawBolt(painter, Bolt(bolt[12], bolt[12] + QPointF(34, 40), 9), 1.1);
    DrawBurst(painter, strike, 30);
    // Dazed stars circling above the crown.
    painter.setPen(QPen(QColor(120, 80, 10), 1.2));
    painter.setBrush(QColor(255, 226, 90));
    for (int i = 0; i < 3; ++i) {
        // Steps of 2.1 radians are close to a third of a turn. The stars sit on a flat ellipse
        // centred 30 pixels right of the foot, because a height of 156 tilted by 11 degrees moves
        // the top about 29.8 pixels sideways.
        const double angle = 0.6 + i * 2.1;
        const QPointF at =
            kingBottom + QPointF(30 + 40 * std::cos(angle), -162 + 8 * std::sin(angle));
        painter.drawPath(StarPath(at, 6.5, 2.8));
    }

    DrawTitle(painter,
              redMated ? QStringLiteral("Red has no safe move!")
                       : QStringLiteral("Blue has no safe move!"),
              QRectF(4, 6, 410, 42), 26, mated);
    return image;
}

} // namespace Art
