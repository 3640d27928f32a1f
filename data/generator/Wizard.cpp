/*
 * Paints a wizard from curves in fixed local coordinates, with the origin on the ground between
 * his feet and negative y pointing up. DrawWizard sets up position, size and mirroring once, and
 * the helpers then draw in that local space. Nothing is depth-sorted: later shapes cover earlier
 * ones, so the sequence from staff to robe, head, hat and near sleeve decides what is in front.
 * The orb's place is found while the staff is drawn and converted to the caller's coordinates at
 * the end.
 */
#include "Wizard.h"

#include "ArtCommon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTransform>
#include <cmath>
#include <numbers>

namespace Art {

namespace {

const QColor Gold(244, 204, 84);
const QColor GoldDark(170, 120, 30);
const QColor Skin(246, 208, 176);
const QColor SkinShade(220, 168, 136);
const QColor Beard(246, 246, 250);
const QColor BeardShade(196, 200, 214);
const QColor Wood(128, 80, 40);
const QColor WoodDark(70, 40, 18);
const QColor Ink(30, 20, 30);

// Cuts a shifted circle out of a full one, leaving horns that open to the right. For radius 6 the
// cut has radius 5.1 and lies 2.7 right and 1.2 up.
QPainterPath Crescent(const QPointF& centre, double radius) {
    QPainterPath outer;
    outer.addEllipse(centre, radius, radius);
    QPainterPath bite;
    bite.addEllipse(centre + QPointF(radius * 0.45, -radius * 0.2), radius * 0.85, radius * 0.85);
    return outer.subtracted(bite);
}

// The pen and brush stay set afterwards, so callers choose their own again before drawing anything
// else. Half the line width falls outside the path.
void Outline(QPainter& painter, const QPainterPath& path, const QBrush& fill, double width = 2) {
    painter.setPen(QPen(Ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(path);
}

// Both ends have y = 0, so the colour depends on x alone. From -58 to 58 the middle colour falls
// at x = -17.4, left of centre, as if lit from that side.
QBrush Across(double left, double right, const QColor& edge, const QColor& middle,
              const QColor& shadow) {
    QLinearGradient gradient(left, 0, right, 0);
    gradient.setColorAt(0.0, edge);
    gradient.setColorAt(0.35, middle);
    gradient.setColorAt(1.0, shadow);
    return gradient;
}

void DrawStaff(QPainter& painter, const QPointF& hand, double tilt, QPointF& orb) {
    // The staff runs through the hand: a short end below it and a long one above.
    const double angle = tilt * std::numbers::pi / 180;
    // The unit vector along the staff: tilt 0 gives (0, -1), straight up, and positive tilts lean
    // towards positive x. With the hand at (52, -96) and no tilt, the top is at (52, -184) and the
    // orb at (52, -198).
    const QPointF up(std::sin(angle), -std::cos(angle));
    const QPointF bottom = hand - up * 92;
    const QPointF top = hand + up * 88;
    painter.setPen(QPen(Ink, 9, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(bottom, top);
    painter.setPen(QPen(Wood, 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(bottom, top);
    painter.setPen(QPen(Mix(Wood, Qt::white, 0.3), 1.6, Qt::SolidLine, Qt::RoundCap));
    // At right angles to the staff, pointing right when it is upright; subtracting it puts the
    // highlight on the left.
    const QPointF side(-up.y(), up.x());
    painter.drawLine(bottom - side * 1.4, top - side * 1.4);
    // A curled head holding the orb.
    orb = top + up * 14;
    QPainterPath curl;
    curl.moveTo(top);
    curl.cubicTo(top + up * 10 - side * 14, orb + up * 14 - side * 10, orb + up * 14);
    curl.cubicTo(orb + up * 14 + side * 12, orb + side * 14, orb + side * 8 - up * 4);
    painter.setBrush(Qt::NoBrush);
    // The same curve is stroked twice, 8 wide in ink and then 5 in wood, which leaves an ink
    // border of 1.5 on each side.
    painter.setPen(QPen(Ink, 8, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(curl);
    painter.setPen(QPen(Wood, 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(curl);

    QRadialGradient glow(orb, 30);
    glow.setColorAt(0.0, QColor(255, 255, 230, 200));
    glow.setColorAt(0.3, QColor(255, 240, 160, 110));
    // The glow reaches zero alpha exactly at the ellipse's edge, so no rim shows.
    glow.setColorAt(1.0, QColor(255, 220, 120, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(orb, 30, 30);
    QRadialGradient ball(orb - QPointF(3, 3), 10);
    ball.setColorAt(0.0, Qt::white);
    ball.setColorAt(0.5, QColor(255, 244, 170));
    ball.setColorAt(1.0, QColor(236, 170, 40));
    painter.setPen(QPen(GoldDark, 1.5));
    painter.setBrush(ball);
    painter.drawEllipse(orb, 8.5, 8.5);
}

// Lays out the sleeve along the line from shoulder to hand, so any arm direction works. The two
// points must differ, because their distance is a divisor. The width grows from 20 at the shoulder
// to 34 at the cuff, and the hand is drawn last, over the cuff.
void DrawSleeve(QPainter& painter, const QPointF& shoulder, const QPointF& hand,
                const SideColours& robe) {
    const QPointF along = hand - shoulder;
    const double length = std::hypot(along.x(), along.y());
    const QPointF unit = along / length;
    const QPointF side(-unit.y(), unit.x());
    // A sleeve widening like a bell towards the cuff.
    QPainterPath sleeve;
    sleeve.moveTo(shoulder + side * 10);
    sleeve.quadTo(shoulder + along * 0.5 + side * 14, hand - unit * 6 + side * 17);
    sleeve.quadTo(hand + unit * 4, hand - unit * 6 - side * 17);
    sleeve.quadTo(shoulder + along * 0.5 - side * 11, shoulder - side * 10);
    sleeve.closeSubpath();
    Outline(painter, sleeve, robe.base);
    painter.setPen(QPen(Gold, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(hand - unit * 7 + side * 15, hand - unit * 7 - side * 15);
    painter.setPen(QPen(Ink, 1.8));
    painter.setBrush(Skin);
    painter.drawEllipse(hand, 7.5, 7.5);
}

} // namespace

// Moves to the feet before scaling, so that pose.feet itself is not scaled. With feet at (200,
// 300) and scale 0.5, the local point (52, -198) lands on (226, 201), or on (174, 201) when facing
// left. Mirroring flips the shading too, and line widths scale with the figure. The caller's
// painter state is restored at the end.
QPointF DrawWizard(QPainter& painter, const WizardPose& pose, const SideColours& robe) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(pose.feet);
    painter.scale(pose.facingLeft ? -pose.scale : pose.scale, pose.scale);

    // Shadow on the ground.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 70));
    painter.drawEllipse(QPointF(6, 2), 66, 9);

    // A tilt of zero or less uses the lower hand. The staff and the near sleeve both take this
    // point, so they must keep sharing it for the hand to stay on the staff.
    const QPointF staffHand = pose.staffTilt > 0 ? QPointF(60, -138) : QPointF(52, -96);
    QPointF orb;
    DrawStaff(painter, staffHand, pose.staffTilt, orb);

    // The robe, flaring to a wavy hem.
    QPainterPath body;
    body.moveTo(-17, -128);
    body.cubicTo(-34, -120, -38, -90, -44, -40);
    body.cubicTo(-48, -18, -56, -6, -58, 0);
    body.cubicTo(-42, 6, -32, -3, -20, 3);
    body.cubicTo(-8, 8, 6, -2, 20, 4);
    body.cubicTo(34, 8, 44, -2, 58, 1);
    body.cubicTo(52, -10, 46, -30, 42, -60);
    body.cubicTo(38, -95, 34, -120, 17, -128);
    body.closeSubpath();
    Outline(painter, body, Across(-58, 58, robe.light, robe.base, robe.dark), 2.2);
    // Folds and a golden hem.
    painter.setPen(QPen(Mix(robe.dark, robe.outline, 0.3), 1.6, Qt::SolidLine, Qt::RoundCap));
    // Without this the open fold curves would be filled with the brush left over from the robe.
    painter.setBrush(Qt::NoBrush);
    QPainterPath folds;
    folds.moveTo(-14, -60);
    folds.quadTo(-22, -30, -28, 0);
    folds.moveTo(10, -58);
    folds.quadTo(16, -30, 24, 2);
    folds.moveTo(-2, -50);
    folds.quadTo(-2, -24, -4, 4);
    painter.drawPath(folds);
    QPainterPath hem;
    // Follows the robe's lower edge about 4 units higher; a change to one curve needs the same
    // change in the other.
    hem.moveTo(-56, -4);
    hem.cubicTo(-42, 2, -32, -7, -20, -1);
    hem.cubicTo(-8, 4, 6, -6, 20, 0);
    hem.cubicTo(34, 4, 44, -6, 55, -3);
    painter.setPen(QPen(Gold, 3.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(hem);
    // A rope belt.
    painter.setPen(QPen(Ink, 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(-37, -70), QPointF(36, -72));
    painter.setPen(QPen(Gold, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(-37, -70), QPointF(36, -72));
    painter.setPen(QPen(GoldDark, 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(-10, -70), QPointF(-16, -48));
    painter.drawLine(QPointF(-6, -70), QPointF(-4, -50));
    // Stars and a moon on the robe.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Gold);
    painter.drawPath(StarPath(QPointF(-26, -30), 6, 2.6, 0.2));
    painter.drawPath(StarPath(QPointF(30, -24), 5, 2.2, -0.3));
    painter.drawPath(StarPath(QPointF(-6, -100), 4.5, 2, 0.1));
    painter.drawPath(StarPath(QPointF(8, -18), 4, 1.8, 0.5));
    painter.drawPath(Crescent(QPointF(22, -96), 6));

    // The far arm hangs; the near arm holds the staff.
    DrawSleeve(painter, QPointF(-24, -118), QPointF(-46, -66), robe);

    // Head: hair tufts, face, beard, moustache, eyes, nose.
    painter.setPen(QPen(Ink, 1.8));
    // The tufts come before the face, which hides their inner halves.
    painter.setBrush(Beard);
    painter.drawEllipse(QPointF(-16, -142), 7, 8);
    painter.drawEllipse(QPointF(16, -142), 7, 8);
    QRadialGradient face(QPointF(-4, -148), 20);
    face.setColorAt(0.0, Skin);
    face.setColorAt(1.0, SkinShade);
    painter.setBrush(face);
    painter.drawEllipse(QPointF(0, -142), 15, 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(240, 140, 130, 120));
    painter.drawEllipse(QPointF(-9, -137), 4, 3);
    painter.drawEllipse(QPointF(9, -137), 4, 3);

    QPainterPath beard;
    // The beard hangs from the cheeks to a tip at y = -62, past the belt, so it has to follow the
    // robe. Its upper edge dips to y = -132.5 in the middle and leaves the face open above.
    beard.moveTo(-15, -140);
    beard.cubicTo(-22, -118, -20, -98, -10, -84);
    beard.cubicTo(-6, -76, -2, -68, 3, -62);
    beard.cubicTo(4, -72, 10, -80, 14, -90);
    beard.cubicTo(22, -104, 20, -124, 15, -140);
    beard.cubicTo(8, -130, -8, -130, -15, -140);
    beard.closeSubpath();
    QLinearGradient beardShade(-20, 0, 20, 0);
    beardShade.setColorAt(0.0, Beard);
    beardShade.setColorAt(1.0, BeardShade);
    Outline(painter, beard, beardShade, 1.8);
    painter.setPen(QPen(BeardShade, 1.3, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    QPainterPath strands;
    strands.moveTo(-8, -118);
    strands.quadTo(-10, -100, -3, -84);
    strands.moveTo(4, -120);
    strands.quadTo(6, -104, 3, -78);
    strands.moveTo(11, -118);
    strands.quadTo(12, -106, 9, -96);
    painter.drawPath(strands);
    QPainterPath moustache;
    moustache.moveTo(0, -133);
    moustache.cubicTo(-6, -137, -14, -134, -17, -126);
    moustache.cubicTo(-11, -129, -5, -128, 0, -130);
    moustache.cubicTo(5, -128, 11, -129, 17, -126);
    moustache.cubicTo(14, -134, 6, -137, 0, -133);
    Outline(painter, moustache, Beard, 1.4);
    // Kindly closed eyes under bushy brows, and a round nose.
    painter.setPen(QPen(Ink, 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right. Starting at
    // 200 and spanning 140 ends at 340, which draws only the lower curve of each eye.
    painter.drawArc(QRectF(-10, -148, 7, 5), 200 * 16, 140 * 16);
    painter.drawArc(QRectF(3, -148, 7, 5), 200 * 16, 140 * 16);
    painter.setPen(QPen(Ink, 1.2));
    painter.setBrush(Beard);
    painter.drawEllipse(QRectF(-12, -153, 10, 4.5));
    painter.drawEllipse(QRectF(2, -153, 10, 4.5));
    painter.setPen(QPen(Ink, 1.5));
    painter.setBrush(SkinShade);
    painter.drawEllipse(QPointF(0, -138), 4, 3.6);

    // The pointed hat, its tip flopping forward.
    QPainterPath brim;
    // Drawn after the face, the brim covers the top of the head; the cone's base then overlaps the
    // brim.
    brim.addEllipse(QPointF(0, -156), 38, 8);
    Outline(painter, brim, Across(-38, 38, robe.light, robe.base, robe.dark), 2);
    QPainterPath cone;
    cone.moveTo(-26, -157);
    cone.cubicTo(-20, -190, -10, -222, 4, -240);
    cone.cubicTo(12, -248, 26, -246, 34, -236);
    cone.cubicTo(24, -238, 16, -232, 14, -222);
    cone.cubicTo(16, -200, 22, -176, 26, -157);
    cone.cubicTo(10, -152, -10, -152, -26, -157);
    cone.closeSubpath();
    Outline(painter, cone, Across(-26, 26, robe.light, robe.base, robe.dark), 2);
    painter.setPen(QPen(Ink, 1.5));
    painter.setBrush(Gold);
    QPainterPath band;
    band.moveTo(-25, -160);
    band.cubicTo(-10, -155, 10, -155, 25, -160);
    band.lineTo(23.5, -168);
    band.cubicTo(10, -163, -10, -163, -23.5, -168);
    band.closeSubpath();
    painter.drawPath(band);
    // The gold brush from the band is still set and colours the stars and moon that follow.
    painter.setPen(Qt::NoPen);
    painter.drawPath(StarPath(QPointF(-4, -190), 7, 3, 0.15));
    painter.drawPath(StarPath(QPointF(10, -212), 4.5, 2, -0.2));
    painter.drawPath(Crescent(QPointF(-10, -178), 5));
    painter.setBrush(Gold);
    painter.setPen(QPen(Ink, 1.2));
    painter.drawPath(StarPath(QPointF(35, -234), 5, 2.3, 0.3));

    // Comes last so that the near hand closes over the staff and the sleeve lies in front of the
    // robe.
    DrawSleeve(painter, QPointF(24, -118), staffHand, robe);

    // Must run before restore, which would drop the translation and scale. The result already
    // includes any transform the caller had set, so it must not be applied a second time.
    const QPointF orbOnPicture = painter.transform().map(orb);
    painter.restore();
    return orbOnPicture;
}

} // namespace Art
