/*
 * Paints one frame of a character from its look and a pose. The shadow, feet and folded legs use
 * canvas coordinates, while the body, face, arms, props and effects are drawn under a transform
 * whose origin is the bottom centre of the body, with negative y going up. Depth comes purely from
 * paint order, so moving a call changes what hides what. Helpers set the pen and brush they need
 * and may leave them changed, while clips and transforms are wrapped in save and restore. Motion
 * comes from the phases in the pose and its effects, with nothing kept between frames.
 */
#include "character_painter.h"

#include "character_features.h"
#include "painter_shapes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace tiko::artgen {
namespace {

// Shared by the whole family; the fur, belly and eye colours come with each look.
const QColor kPupil(0x2b, 0x20, 0x3c);
const QColor kMouthInside(0xa8, 0x35, 0x4a);
const QColor kTongue(0xff, 0x88, 0x96);
const QColor kTear(0x7c, 0xc8, 0xff);
const QColor kSweat(0x9a, 0xdc, 0xff);
const QColor kWhite(0xff, 0xff, 0xff);

// Width of the fur alone; drawArm adds a kLine outline on both sides.
constexpr double kArmWidth = 16.0;
// kCenterX and kBodyBottom are canvas positions that place the body's origin. kFaceX and kEyeY are
// measured from that origin.
constexpr double kCenterX = 123.0;
constexpr double kBodyBottom = 241.0;
// Puts the face right of the body's midline, which together with the smaller far eye turns the
// character to the right.
constexpr double kFaceX = 13.0;
constexpr double kEyeY = -kBodyH * 0.58;

// For std::sin and std::cos, which take radians. The rotate calls of QPainter and QTransform take
// degrees as they are.
constexpr double deg(double d) {
    return d * std::numbers::pi / 180.0;
}

QPointF shoulder(bool front) {
    return front ? QPointF(kBodyW / 2 - 7, -kBodyH * 0.3) : QPointF(-kBodyW / 2 + 7, -kBodyH * 0.3);
}

struct ArmPoints {
    QPointF start, elbow, hand;
};

// Two segments of equal length. Angle 0 hangs straight down and positive angles swing outward on
// either side, since side mirrors x. The bend is added to the upper angle: length 40, angle 30 and
// bend 60 put the elbow 10 out and 17.3 down, and the hand a further 20 straight out.
ArmPoints armPoints(const Arm& arm, bool front) {
    const double side = front ? 1.0 : -1.0;
    const QPointF s = shoulder(front);
    const double a1 = deg(arm.angle);
    const double a2 = deg(arm.angle + arm.bend);
    const double half = arm.length / 2;
    const QPointF elbow = s + QPointF(side * std::sin(a1) * half, std::cos(a1) * half);
    const QPointF hand = elbow + QPointF(side * std::sin(a2) * half, std::cos(a2) * half);
    return {s, elbow, hand};
}

void drawArm(QPainter& p, const CharacterLook& look, const Arm& arm, bool front) {
    const ArmPoints pts = armPoints(arm, front);
    QPainterPath path;
    path.moveTo(pts.start);
    path.lineTo(pts.elbow);
    path.lineTo(pts.hand);
    // Without this a bent arm would be filled as a triangle between shoulder, elbow and hand.
    p.setBrush(Qt::NoBrush);
    p.setPen(outlinePen(kArmWidth + 2 * kLine));
    p.drawPath(path);
    // The second, narrower stroke over the same path leaves kLine of the outline showing along
    // each side.
    QPen fill(front ? look.fur : look.furShade, kArmWidth);
    fill.setCapStyle(Qt::RoundCap);
    fill.setJoinStyle(Qt::RoundJoin);
    p.setPen(fill);
    p.drawPath(path);
    // A soft highlight along the top of the near arm.
    if (front) {
        QPen hi(look.armHighlight, 5);
        hi.setCapStyle(Qt::RoundCap);
        p.setPen(hi);
        p.drawLine(pts.elbow + QPointF(-2, -3), pts.hand + QPointF(-2, -3));
    }
}

void drawFoot(QPainter& p, const CharacterLook& look, QPointF c, bool front, bool sole) {
    QLinearGradient g(c.x(), c.y() - 10, c.x(), c.y() + 10);
    g.setColorAt(0, front ? look.fur : look.furShade);
    g.setColorAt(1, front ? look.furShade : look.furShade.darker(112));
    // A sole is an upright oval seen from the front, a standing foot a flat one. The standing
    // half-height of 10.5 matches footY in paintCharacter, which puts the foot's lower edge on the
    // ground line; change both together.
    drawEllipse(p, c, sole ? 13 : 20, sole ? 15 : 10.5, g, kLine);
    if (sole) {
        drawEllipse(p, c + QPointF(0, 2), 6, 7, look.earInner, 0);
    }
}

// Eye geometry: the far eye is a little smaller, as in a three-quarter view facing right.
struct EyeBox {
    QPointF c;
    // Half-axes, not full width and height.
    double rx, ry;
};

// Brows and tears are placed from these boxes too, so they follow when an eye is moved or resized
// here.
EyeBox eyeBox(bool near) {
    return near ? EyeBox{{kFaceX + 25, kEyeY}, 19, 24}
                : EyeBox{{kFaceX - 20, kEyeY + 1}, 15.5, 21.5};
}

// gaze is a fraction of the pupil's travel, from -1 to 1 on each axis. lidTop is the share of the
// eye's height that the lid covers, and a positive lidSlant lowers the lid's right end and raises
// its left.
void drawOpenEye(QPainter& p, const CharacterLook& look, const EyeBox& e, QPointF gaze,
                 double pupilScale, double lidTop, double lidSlant) {
    QPainterPath sclera;
    sclera.addEllipse(e.c, e.rx, e.ry);
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawPath(sclera);
    p.save();
    p.setClipPath(sclera);
    const double pr = e.rx * pupilScale;
    // With the near eye's rx of 19 and a scale of 0.66, pr is 12.54 and a full sideways gaze moves
    // the pupil by 8.97. Its edge then reaches 21.5, past the white, and the clip trims it.
    const QPointF pc = e.c + QPointF(gaze.x() * (e.rx - pr * 0.8), gaze.y() * (e.ry - pr * 0.9));
    QRadialGradient iris(pc, pr);
    // Two equal stops keep the pupil flat out to 0.55 of the radius; from there it blends into the
    // look's iris colour.
    iris.setColorAt(0, kPupil);
    iris.setColorAt(0.55, kPupil);
    iris.setColorAt(1, look.iris);
    p.setBrush(iris);
    p.drawEllipse(pc, pr, pr * 1.1);
    p.setBrush(kWhite);
    // Both glints are placed from the pupil's centre, so they travel with the gaze.
    p.drawEllipse(pc + QPointF(-pr * 0.35, -pr * 0.42), pr * 0.34, pr * 0.36);
    p.drawEllipse(pc + QPointF(pr * 0.38, pr * 0.42), pr * 0.16, pr * 0.16);
    if (lidTop > 0 || lidSlant != 0) {
        // The upper lid: fur colour drawn down over the eye with its own line.
        const double y = e.c.y() - e.ry + lidTop * 2 * e.ry;
        QPainterPath lid;
        // The corners lie 4 units outside the eye at the sides and 8 above it, so the clip shapes
        // the lid and not the polygon.
        lid.moveTo(e.c.x() - e.rx - 4, e.c.y() - e.ry - 8);
        lid.lineTo(e.c.x() + e.rx + 4, e.c.y() - e.ry - 8);
        lid.lineTo(e.c.x() + e.rx + 4, y + lidSlant);
        lid.lineTo(e.c.x() - e.rx - 4, y - lidSlant);
        lid.closeSubpath();
        p.setBrush(look.fur);
        p.drawPath(lid);
        p.setPen(outlinePen(3.5));
        p.drawLine(QPointF(e.c.x() - e.rx - 4, y - lidSlant),
                   QPointF(e.c.x() + e.rx + 4, y + lidSlant));
    }
    // The clip has to go before the outline is drawn, or it would cut away the outer half of the
    // stroke.
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(outlinePen(3.5));
    p.drawPath(sclera);
}

void drawArcEye(QPainter& p, const EyeBox& e, bool up) {
    QPainterPath arc;
    // How far the middle of the arc moves. A quadratic curve reaches half the distance to its
    // control point, hence the 2 * dy below: the middle ends up 11 above the ends for a happy eye
    // and 8 below for a closed one.
    const double dy = up ? -11 : 8;
    arc.moveTo(e.c.x() - e.rx * 0.9, e.c.y() + 3);
    arc.quadTo(e.c.x(), e.c.y() + 3 + 2 * dy, e.c.x() + e.rx * 0.9, e.c.y() + 3);
    p.setBrush(Qt::NoBrush);
    p.setPen(outlinePen(5));
    p.drawPath(arc);
}

void drawSpiralEye(QPainter& p, const EyeBox& e, double phase) {
    QPainterPath sclera;
    sclera.addEllipse(e.c, e.rx, e.ry);
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawPath(sclera);
    QPainterPath spiral;
    const int steps = 60;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        // The radius grows evenly with t while the angle makes 2.6 turns, or 15.6 degrees per
        // step. The phase is counted in whole turns, so 0.25 rotates the spiral by 90 degrees and
        // 1 brings it back to the start.
        const double a = t * 2.6 * 2 * std::numbers::pi + phase * 2 * std::numbers::pi;
        const QPointF pt =
            e.c + QPointF(std::cos(a) * t * e.rx * 0.8, std::sin(a) * t * e.ry * 0.8);
        if (i == 0) {
            spiral.moveTo(pt);
        } else {
            spiral.lineTo(pt);
        }
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(outlinePen(3));
    p.drawPath(spiral);
    p.setPen(outlinePen(3.5));
    p.drawPath(sclera);
}

void drawEyes(QPainter& p, const CharacterLook& look, const Pose& pose) {
    for (bool near : {false, true}) {
        const EyeBox e = eyeBox(near);
        const double inner = near ? -1.0 : 1.0; // toward the middle of the face
        switch (pose.eyes) {
        case Eyes::Open:
            drawOpenEye(p, look, e, pose.look, 0.66, 0, 0);
            break;
        case Eyes::Wide:
            // A tenth more white around a smaller pupil: the near eye's pupil radius drops from
            // 12.5 in the open eye to about 8.8.
            drawOpenEye(p, look, {e.c, e.rx * 1.1, e.ry * 1.1}, pose.look, 0.42, 0, 0);
            break;
        case Eyes::Happy:
            drawArcEye(p, e, true);
            break;
        case Eyes::Closed:
            drawArcEye(p, e, false);
            break;
        case Eyes::Half:
            drawOpenEye(p, look, e, pose.look, 0.62, 0.5, 0);
            break;
        // Keeps the pose's sideways gaze but fixes the vertical part, so pose.look.y() has no
        // effect here.
        case Eyes::LookDown:
            drawOpenEye(p, look, e, QPointF(pose.look.x(), 0.75), 0.62, 0.3, 0);
            break;
        case Eyes::WinkRight:
            // The near eye is the one on the right of the picture.
            if (near) {
                drawArcEye(p, e, true);
            } else {
                drawOpenEye(p, look, e, pose.look, 0.66, 0, 0);
            }
            break;
        case Eyes::Spiral:
            // The eyes are half a turn apart, so the two spirals do not look like copies.
            drawSpiralEye(p, e, pose.propPhase + (near ? 0.0 : 0.5));
            break;
        case Eyes::Sad:
            drawOpenEye(p, look, e, QPointF(pose.look.x(), 0.45), 0.7, 0.18, inner * 7);
            break;
        case Eyes::Angry:
            drawOpenEye(p, look, e, pose.look, 0.6, 0.22, -inner * 9);
            break;
        }
    }
}

void drawBrows(QPainter& p, const Pose& pose) {
    if (pose.brows == Brows::None) {
        return;
    }
    p.setPen(outlinePen(5));
    for (bool near : {false, true}) {
        const EyeBox e = eyeBox(near);
        const double inner = near ? -1.0 : 1.0;
        // Brows start 9 units above the eye's normal box, whichever eye state is drawn.
        const double y = e.c.y() - e.ry - 9;
        double innerDy = 0;
        double outerDy = 0;
        switch (pose.brows) {
        case Brows::Angry:
            innerDy = 8;
            outerDy = -5;
            break;
        case Brows::Sad:
            innerDy = -7;
            outerDy = 3;
            break;
        case Brows::Raised:
            innerDy = -6;
            outerDy = -6;
            break;
        case Brows::None:
            break;
        }
        // a is the end nearer the middle of the face and b the outer one. Because y grows
        // downward, Angry drops the inner end by 8 and lifts the outer by 5, which makes both
        // brows slope down toward the nose.
        const QPointF a(e.c.x() + inner * e.rx * 0.9, y + innerDy);
        const QPointF b(e.c.x() - inner * e.rx * 0.8, y + outerDy);
        p.drawLine(a, b);
    }
}

void drawMouth(QPainter& p, const CharacterLook& look, const Pose& pose) {
    const QPointF m(kFaceX + 6, kEyeY + 36);
    const double o = pose.mouthOpen;
    QPainterPath path;
    // The line mouths draw straight away with this pen and empty brush; filled ones go through
    // filledMouth, which sets its own.
    p.setPen(outlinePen(4));
    p.setBrush(Qt::NoBrush);
    // Fills, adds the tongue under a clip, then outlines. The outline comes last so it covers the
    // edges of both fills at full width.
    auto filledMouth = [&](const QPainterPath& shape, bool tongue) {
        p.setPen(Qt::NoPen);
        p.setBrush(kMouthInside);
        p.drawPath(shape);
        if (tongue) {
            p.save();
            p.setClipPath(shape);
            const QRectF box = shape.boundingRect();
            p.setBrush(kTongue);
            // Centred on the lower edge of the mouth's box, so the clip leaves just the upper part
            // as a tongue that scales with the mouth.
            p.drawEllipse(QPointF(box.center().x() + 2, box.bottom()), box.width() * 0.34,
                          box.height() * 0.42);
            p.restore();
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(outlinePen(4));
        p.drawPath(shape);
    };
    switch (pose.mouth) {
    case Mouth::Smile:
        path.moveTo(m + QPointF(-10, -2));
        path.quadTo(m + QPointF(0, 8), m + QPointF(10, -2));
        p.drawPath(path);
        break;
    case Mouth::Cat:
        path.moveTo(m + QPointF(-11, -2));
        path.quadTo(m + QPointF(-5.5, 6), m + QPointF(0, -1));
        path.quadTo(m + QPointF(5.5, 6), m + QPointF(11, -2));
        p.drawPath(path);
        break;
    case Mouth::Grin: {
        QPainterPath shape;
        shape.moveTo(m + QPointF(-13, -3));
        shape.quadTo(m + QPointF(0, -1), m + QPointF(13, -3));
        // The upper lip stays put while o pushes the lower one down: its lowest point goes from 11
        // to 19 below m as o runs from 0 to 1.
        shape.quadTo(m + QPointF(12, 10 + 8 * o), m + QPointF(0, 11 + 8 * o));
        shape.quadTo(m + QPointF(-12, 10 + 8 * o), m + QPointF(-13, -3));
        filledMouth(shape, true);
        break;
    }
    case Mouth::Laugh: {
        QPainterPath shape;
        shape.moveTo(m + QPointF(-15, -5));
        shape.quadTo(m + QPointF(0, -3), m + QPointF(15, -5));
        shape.quadTo(m + QPointF(15, 16 + 8 * o), m + QPointF(0, 17 + 8 * o));
        shape.quadTo(m + QPointF(-15, 16 + 8 * o), m + QPointF(-15, -5));
        filledMouth(shape, true);
        break;
    }
    case Mouth::Open:
    case Mouth::Talk: {
        QPainterPath shape;
        shape.addEllipse(m + QPointF(0, 3), 8 + 2 * o, 4 + 7 * o);
        // A nearly shut mouth shows no tongue. At o = 0.5 the opening has half-axes 9 and 7.5, and
        // the tongue is drawn.
        filledMouth(shape, o > 0.4);
        break;
    }
    case Mouth::Oh: {
        QPainterPath shape;
        shape.addEllipse(m + QPointF(0, 4), 6 + 2 * o, 7 + 5 * o);
        filledMouth(shape, false);
        break;
    }
    case Mouth::Yawn: {
        QPainterPath shape;
        // The centre sinks as the height grows, so the jaw does most of the moving. From o = 0 to
        // 1 the top rises from -1 to -9 while the bottom drops from 9 to 29.
        shape.addEllipse(m + QPointF(0, 4 + 6 * o), 8 + 5 * o, 5 + 14 * o);
        filledMouth(shape, true);
        break;
    }
    case Mouth::Frown:
        path.moveTo(m + QPointF(-9, 5));
        path.quadTo(m + QPointF(0, -4 - 3 * o), m + QPointF(9, 5));
        p.drawPath(path);
        break;
    case Mouth::Flat:
        p.drawLine(m + QPointF(-8, 2), m + QPointF(8, 1));
        break;
    case Mouth::Wavy:
        path.moveTo(m + QPointF(-11, 2));
        path.quadTo(m + QPointF(-7, -3), m + QPointF(-3.5, 2));
        path.quadTo(m + QPointF(0, 7), m + QPointF(3.5, 2));
        path.quadTo(m + QPointF(7, -3), m + QPointF(11, 2));
        p.drawPath(path);
        break;
    case Mouth::Chew: {
        QPainterPath shape;
        // The curves reach half of their control offsets, so the opening extends 0.2h above m and
        // 0.8h below. At o = 1, h is 8 and that gives 1.6 and 6.4.
        const double h = 3 + 5 * o;
        shape.moveTo(m + QPointF(-9, 0));
        shape.quadTo(m + QPointF(0, -h * 0.4), m + QPointF(9, 0));
        shape.quadTo(m + QPointF(0, h * 1.6), m + QPointF(-9, 0));
        filledMouth(shape, false);
        // Puffed cheek while chewing.
        drawEllipse(p, m + QPointF(20, -4), 8 + 3 * o, 7 + 2 * o, look.furLight, 0);
        break;
    }
    }
}

void drawBody(QPainter& p, const CharacterLook& look, const Pose& pose) {
    const QPainterPath body = bodyPath(kBodyW, kBodyH);
    QRadialGradient fur(QPointF(-kBodyW * 0.14, -kBodyH * 0.72), kBodyW * 0.95);
    fur.setColorAt(0, look.furLight);
    fur.setColorAt(0.45, look.fur);
    fur.setColorAt(1, look.furShade);
    p.setPen(Qt::NoPen);
    p.setBrush(fur);
    p.drawPath(body);

    p.save();
    // Inside this clip the tint, belly and shade can be plain rectangles and ellipses without
    // spilling over the body's edge.
    p.setClipPath(body);
    if (pose.angerTint > 0) {
        QLinearGradient red(0, -kBodyH, 0, -kBodyH * 0.35);
        // A tint of 0.5 gives alpha 75 at the top of the head. The red fades to nothing at 35% of
        // the body's height, leaving the lower part in its own colours.
        red.setColorAt(0, QColor(230, 60, 60, int(150 * pose.angerTint)));
        red.setColorAt(1, QColor(230, 60, 60, 0));
        p.setBrush(red);
        p.drawRect(QRectF(-kBodyW, -kBodyH, 2 * kBodyW, kBodyH));
    }
    // Cream belly, lit from the upper left.
    QRadialGradient belly(QPointF(2, -kBodyH * 0.34), kBodyW * 0.42);
    belly.setColorAt(0, look.belly);
    belly.setColorAt(0.85, look.belly);
    belly.setColorAt(1, look.bellyEdge);
    p.setBrush(belly);
    p.drawEllipse(QPointF(8, -kBodyH * 0.2), kBodyW * 0.34, kBodyH * 0.27);
    // Soft shade along the lower back and the floor side.
    QLinearGradient shade(0, -kBodyH * 0.3, 0, 0);
    QColor floor = look.floorShade;
    // The look gives this colour without alpha. Both stops use the same colour and differ in alpha
    // alone, 0 at the top and 60 at the floor.
    floor.setAlpha(0);
    shade.setColorAt(0, floor);
    floor.setAlpha(60);
    shade.setColorAt(1, floor);
    p.setBrush(shade);
    p.drawRect(QRectF(-kBodyW, -kBodyH * 0.3, 2 * kBodyW, kBodyH * 0.3));
    p.restore();

    // Sheen on the crown.
    drawEllipse(p, {-kBodyW * 0.2, -kBodyH * 0.86}, 15, 7, QColor(255, 250, 235, 150), 0);

    p.setBrush(Qt::NoBrush);
    // Drawn after the clip is lifted, so the line keeps its full width and covers the rims of the
    // fills.
    p.setPen(outlinePen());
    p.drawPath(body);

    // Follows the body's outline so that the crown's base covers the line at the top of the head.
    drawCrown(p, look);

    // Cheeks.
    if (pose.blush > 0) {
        QColor cheek = look.cheek;
        // Even a faint blush starts above 0.2 so that it can be seen; 0.5 gives 0.475. The cap
        // matters from a blush of about 1.45, where the sum would pass 1.
        cheek.setAlphaF(std::min(1.0, 0.2 + 0.55 * pose.blush));
        drawEllipse(p, {kFaceX - 30, kEyeY + 30}, 9, 5.5, cheek, 0);
        drawEllipse(p, {kFaceX + 44, kEyeY + 31}, 9, 5.5, cheek, 0);
        if (pose.blush > 0.8) {
            p.setPen(QPen(QColor(220, 70, 100, 160), 2, Qt::SolidLine, Qt::RoundCap));
            for (int i = 0; i < 3; ++i) {
                // Three slanted strokes on the near cheek, each repeated 66 units to the left for
                // the far one.
                const double x = kFaceX + 38 + i * 5;
                p.drawLine(QPointF(x, kEyeY + 27), QPointF(x - 3, kEyeY + 33));
                p.drawLine(QPointF(x - 66, kEyeY + 27), QPointF(x - 69, kEyeY + 33));
            }
        }
    }
}

// tip is the top of the drop, not its centre. The drop is 2.1 times size long, so size 7 hangs
// 14.7 below the tip.
void drawDrop(QPainter& p, QPointF tip, double size, const QColor& color) {
    QPainterPath d;
    d.moveTo(tip);
    d.cubicTo(tip + QPointF(size * 0.9, size * 1.2), tip + QPointF(size * 0.8, size * 2.1),
              tip + QPointF(0, size * 2.1));
    d.cubicTo(tip + QPointF(-size * 0.8, size * 2.1), tip + QPointF(-size * 0.9, size * 1.2), tip);
    p.setBrush(color);
    p.setPen(outlinePen(2.5));
    p.drawPath(d);
    drawEllipse(p, tip + QPointF(-size * 0.2, size * 1.3), size * 0.22, size * 0.3, kWhite, 0);
}

void drawStar(QPainter& p, QPointF c, double r, const QColor& color, double rot = 0) {
    QPainterPath s;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart alternate between the full radius and 0.45 of it. The -90
        // puts the first point at the top when rot is 0.
        const double a = deg(rot + i * 36 - 90);
        const double rr = (i % 2 == 0) ? r : r * 0.45;
        const QPointF pt = c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
        if (i == 0) {
            s.moveTo(pt);
        } else {
            s.lineTo(pt);
        }
    }
    s.closeSubpath();
    p.setBrush(color);
    p.setPen(outlinePen(2.5));
    p.drawPath(s);
}

void drawSparkle(QPainter& p, QPointF c, double r, const QColor& color) {
    QPainterPath s;
    s.moveTo(c + QPointF(0, -r));
    // Using the centre as the control point of each side pulls the sides inward, which gives the
    // four thin points.
    s.quadTo(c, c + QPointF(r, 0));
    s.quadTo(c, c + QPointF(0, r));
    s.quadTo(c, c + QPointF(-r, 0));
    s.quadTo(c, c + QPointF(0, -r));
    p.setBrush(color);
    p.setPen(outlinePen(2));
    p.drawPath(s);
}

void drawHeart(QPainter& p, QPointF c, double r) {
    QPainterPath h;
    h.moveTo(c + QPointF(0, r * 0.9));
    h.cubicTo(c + QPointF(-r * 1.3, 0), c + QPointF(-r * 0.9, -r * 1.1), c + QPointF(0, -r * 0.4));
    h.cubicTo(c + QPointF(r * 0.9, -r * 1.1), c + QPointF(r * 1.3, 0), c + QPointF(0, r * 0.9));
    p.setBrush(QColor(0xff, 0x5d, 0x7e));
    p.setPen(outlinePen(2.5));
    p.drawPath(h);
}

void drawZ(QPainter& p, QPointF c, double s) {
    QPainterPath z;
    z.moveTo(c + QPointF(-s, -s));
    z.lineTo(c + QPointF(s, -s));
    z.lineTo(c + QPointF(-s, s));
    z.lineTo(c + QPointF(s, s));
    p.setBrush(Qt::NoBrush);
    // The line thickens with the letter, but the outline stays 2 units on each side: for s = 6 the
    // strokes are 7 and 3 wide.
    p.setPen(outlinePen(s * 0.5 + 4));
    p.drawPath(z);
    QPen inner(QColor(0xb8, 0xd8, 0xff), s * 0.5);
    inner.setCapStyle(Qt::RoundCap);
    inner.setJoinStyle(Qt::RoundJoin);
    p.setPen(inner);
    p.drawPath(z);
}

// Strokes an open path twice, leaving a 2.5 unit rim of outline around the colour. The brush is
// cleared so that curved paths such as the question mark are not filled.
void drawMark(QPainter& p, const QPainterPath& path, const QColor& color, double w) {
    p.setBrush(Qt::NoBrush);
    p.setPen(outlinePen(w + 5));
    p.drawPath(path);
    QPen inner(color, w);
    inner.setCapStyle(Qt::RoundCap);
    inner.setJoinStyle(Qt::RoundJoin);
    p.setPen(inner);
    p.drawPath(path);
}

void drawExclaim(QPainter& p, QPointF c, double s) {
    QPainterPath bar;
    bar.moveTo(c + QPointF(0, -s));
    bar.lineTo(c + QPointF(0, s * 0.35));
    drawMark(p, bar, QColor(0xff, 0xd2, 0x3f), 6);
    drawEllipse(p, c + QPointF(0, s * 0.95), 4.5, 4.5, QColor(0xff, 0xd2, 0x3f), 2.5);
}

void drawQuestion(QPainter& p, QPointF c, double s) {
    QPainterPath q;
    q.moveTo(c + QPointF(-s * 0.55, -s * 0.5));
    q.cubicTo(c + QPointF(-s * 0.55, -s * 1.15), c + QPointF(s * 0.6, -s * 1.15),
              c + QPointF(s * 0.55, -s * 0.5));
    q.cubicTo(c + QPointF(s * 0.5, -s * 0.1), c + QPointF(0, -s * 0.05), c + QPointF(0, s * 0.35));
    drawMark(p, q, QColor(0x8e, 0xd1, 0xff), 6);
    drawEllipse(p, c + QPointF(0, s * 0.95), 4.5, 4.5, QColor(0x8e, 0xd1, 0xff), 2.5);
}

// c is the centre of the note's head; the stem rises from its right side and ends in the flag.
void drawNote(QPainter& p, QPointF c, double s, const QColor& color) {
    drawEllipse(p, c, s * 0.55, s * 0.42, color, 2.5);
    QPainterPath stem;
    stem.moveTo(c + QPointF(s * 0.5, 0));
    stem.lineTo(c + QPointF(s * 0.5, -s * 1.7));
    stem.quadTo(c + QPointF(s * 1.1, -s * 1.3), c + QPointF(s * 1.2, -s * 0.9));
    p.setBrush(Qt::NoBrush);
    p.setPen(outlinePen(3));
    p.drawPath(stem);
}

void drawPuff(QPainter& p, QPointF c, double r, const QColor& color) {
    p.setPen(outlinePen(2.5));
    p.setBrush(color);
    QPainterPath cloud;
    cloud.addEllipse(c + QPointF(-r * 0.6, 0), r * 0.6, r * 0.55);
    cloud.addEllipse(c + QPointF(r * 0.6, 0), r * 0.6, r * 0.55);
    cloud.addEllipse(c + QPointF(0, -r * 0.35), r * 0.7, r * 0.62);
    // Merges the three ellipses into one shape. Without it the outline would also be drawn where
    // they overlap inside the cloud.
    p.drawPath(cloud.simplified());
}

void drawEffect(QPainter& p, const EffectSpec& fx, const Pose& pose) {
    // The positions and sizes below are laid out for a phase from 0 to 1. Effects are drawn in
    // body coordinates, so they lean, squash and bob with the character.
    const double t = fx.phase;
    const double top = -kBodyH;
    switch (fx.kind) {
    case Effect::Sparkle:
        drawSparkle(p, {kBodyW * 0.55, top + 8 - 6 * t}, 9 + 3 * t, QColor(0xff, 0xe5, 0x6b));
        // Shrinks while the first sparkle grows, so the two twinkle in turn.
        drawSparkle(p, {-kBodyW * 0.5, top + 24 + 4 * t}, 6 + 2 * (1 - t),
                    QColor(0xff, 0xf3, 0xb0));
        break;
    case Effect::Exclaim:
        drawExclaim(p, {kBodyW * 0.5, top - 4 - 4 * t}, 14);
        break;
    case Effect::Question:
        drawQuestion(p, {kBodyW * 0.48, top - 4 - 5 * t}, 13 + 2 * t);
        break;
    case Effect::Sleep:
        drawZ(p, {kBodyW * 0.4, top + 6 - 8 * t}, 6);
        drawZ(p, {kBodyW * 0.58, top - 16 - 8 * t}, 8.5);
        drawZ(p, {kBodyW * 0.8, top - 42 - 8 * t}, 11);
        break;
    case Effect::Sweat:
        drawDrop(p, {-kBodyW * 0.36, top + 26 + 8 * t}, 7, kSweat);
        break;
    case Effect::SweatBig:
        drawDrop(p, {-kBodyW * 0.38, top + 22 + 10 * t}, 8.5, kSweat);
        drawDrop(p, {kBodyW * 0.56, top + 30 + 12 * t}, 6, kSweat);
        break;
    case Effect::Tears: {
        for (bool near : {false, true}) {
            const EyeBox e = eyeBox(near);
            // The stream grows from 8 to 34 units below the eye while the drop beside it falls by
            // 30. Its start lies 4 units inside the eye's lower edge, leaving no gap between them.
            const double len = 8 + 26 * t;
            QPainterPath stream;
            const double x = e.c.x() + (near ? 6 : -4);
            stream.moveTo(x, e.c.y() + e.ry - 4);
            stream.quadTo(x + (near ? 4 : -4), e.c.y() + e.ry + len * 0.5, x, e.c.y() + e.ry + len);
            QPen pen(kTear, 6.5);
            pen.setCapStyle(Qt::RoundCap);
            p.setBrush(Qt::NoBrush);
            p.setPen(pen);
            p.drawPath(stream);
            drawDrop(p, {x + (near ? 12 : -12), e.c.y() + e.ry + 4 + 30 * t}, 4.5, kTear);
        }
        break;
    }
    case Effect::Steam:
        drawPuff(p, {-kBodyW * 0.45, top - 2 - 10 * t}, 10 + 4 * t, QColor(245, 245, 245, 230));
        drawPuff(p, {kBodyW * 0.55, top - 8 - 12 * t}, 8 + 5 * t, QColor(245, 245, 245, 230));
        break;
    case Effect::AngerMark: {
        const QPointF c(kBodyW * 0.3, top + 18);
        const double s = 8 + 2 * t;
        QPainterPath m;
        for (int i = 0; i < 4; ++i) {
            // The four strokes point along the diagonals. side is dir turned by 90 degrees, so
            // each stroke begins beside its diagonal and bends onto it.
            const double a = deg(45 + i * 90);
            const QPointF dir(std::cos(a), std::sin(a));
            const QPointF side(-dir.y(), dir.x());
            m.moveTo(c + dir * s * 0.35 + side * s * 0.6);
            m.quadTo(c + dir * s * 0.5, c + dir * s * 1.2 + side * s * 0.0);
        }
        drawMark(p, m, QColor(0xff, 0x45, 0x5a), 4);
        break;
    }
    case Effect::Stars:
        for (int i = 0; i < 3; ++i) {
            // One phase moves each star 120 degrees, the gap between neighbours, so at t = 1 it
            // has reached the place where the next one began. The orbit is 52 wide and 12 high,
            // which reads as a ring seen from the side.
            const double a = deg(i * 120 + t * 120);
            const QPointF c(6 + std::cos(a) * 52, top - 6 + std::sin(a) * 12);
            drawStar(p, c, 9, QColor(0xff, 0xdf, 0x4f), t * 72 + i * 20);
        }
        break;
    case Effect::ThoughtDots: {
        const QColor cloud(250, 250, 255);
        drawEllipse(p, {kBodyW * 0.42, top + 10}, 4, 4, cloud, 2.5);
        // The thought builds up in stages: one dot at first, a second after 0.2, the cloud after
        // 0.45. The cloud holds three dots until 0.7 and a question mark from then on.
        if (t > 0.2) {
            drawEllipse(p, {kBodyW * 0.55, top - 6}, 6.5, 6.5, cloud, 2.5);
        }
        if (t > 0.45) {
            drawPuff(p, {kBodyW * 0.66, top - 34}, 22, cloud);
            if (t > 0.7) {
                drawQuestion(p, {kBodyW * 0.66, top - 34}, 9);
            } else {
                for (int i = 0; i < 3; ++i) {
                    drawEllipse(p, {kBodyW * 0.66 - 10 + i * 10, top - 36}, 2.6, 2.6, kOutline, 0);
                }
            }
        }
        break;
    }
    case Effect::Notes:
        drawNote(p, {kBodyW * 0.66, top + 14 - 12 * t}, 13, QColor(0x8e, 0xd1, 0xff));
        // Uses 1 - t, so this note sinks while the other rises.
        drawNote(p, {-kBodyW * 0.62, top + 4 - 14 * (1 - t)}, 11, QColor(0xff, 0x9e, 0xc8));
        break;
    case Effect::SpeechLines: {
        const QPointF c(kFaceX + 38, kEyeY + 34);
        p.setPen(outlinePen(4));
        for (int i = -1; i <= 1; ++i) {
            // Three rays at -28, 0 and 28 degrees to the right of the mouth, each 10 units long
            // and moving 4 outward over the phase.
            const double a = deg(i * 28);
            const double r0 = 14 + 4 * t;
            const double r1 = 24 + 4 * t;
            p.drawLine(c + QPointF(std::cos(a) * r0, std::sin(a) * r0),
                       c + QPointF(std::cos(a) * r1, std::sin(a) * r1));
        }
        break;
    }
    case Effect::SpeedLines: {
        p.setPen(QPen(QColor(0x3b, 0x2c, 0x4a, 150), 4, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 4; ++i) {
            const double y = -kBodyH * (0.25 + 0.2 * i);
            // int(t * 4) steps up at each quarter of the phase and flips the parity, so
            // neighbouring lines swap their 8 unit offset. The first line goes from 0 at t = 0 to
            // 8 at t = 0.25.
            const double x0 = -kBodyW / 2 - 14 - 8 * ((i + int(t * 4)) % 2);
            p.drawLine(QPointF(x0, y), QPointF(x0 - 22 - 6 * (i % 2), y));
        }
        break;
    }
    case Effect::Confetti: {
        const QColor colors[] = {QColor(0xff, 0x5d, 0x7e), QColor(0x6e, 0xd3, 0x9a),
                                 QColor(0x8e, 0xb8, 0xff), QColor(0xff, 0xd2, 0x3f)};
        for (int i = 0; i < 10; ++i) {
            const double x = -80 + i * 18 + 6 * std::sin(i * 1.7 + t * 3);
            // Scatters the pieces without random numbers, so a phase gives the same picture each
            // time. (i * 7) % 5 runs 0, 2, 4, 1, 3, which keeps neighbours at different heights.
            const double y = top - 30 + 40 * t + 11 * ((i * 7) % 5);
            // Each piece needs its own save and restore, since translate and rotate would
            // otherwise add up from one to the next.
            p.save();
            p.translate(x, y);
            p.rotate(i * 37 + t * 160);
            p.setBrush(colors[i % 4]);
            p.setPen(outlinePen(1.8));
            p.drawRoundedRect(QRectF(-4, -2.5, 8, 5), 1.5, 1.5);
            p.restore();
        }
        break;
    }
    case Effect::Crumbs:
        for (int i = 0; i < 4; ++i) {
            drawEllipse(p, {kFaceX + 20 + i * 7, kEyeY + 46 + 10 * t + (i % 2) * 8}, 2.2, 2.2,
                        QColor(0xc7, 0x8a, 0x4a), 1.2);
        }
        break;
    case Effect::Heart:
        drawHeart(p, {kBodyW * 0.55, top + 4 - 10 * t}, 9 + 2 * t);
        break;
    case Effect::Aura: {
        p.save();
        p.setPen(Qt::NoPen);
        QRadialGradient g(QPointF(0, -kBodyH * 0.5), kBodyW * 0.9);
        // Clear up to 0.6 of the radius, strongest at 0.8 and clear again at the rim, which makes
        // a ring and not a disc. Its peak alpha goes from 70 to 120 over the phase.
        g.setColorAt(0.6, QColor(0xb8, 0xe0, 0xff, 0));
        g.setColorAt(0.8, QColor(0xb8, 0xe0, 0xff, int(70 + 50 * t)));
        g.setColorAt(1, QColor(0xb8, 0xe0, 0xff, 0));
        p.setBrush(g);
        p.drawEllipse(QPointF(0, -kBodyH * 0.5), kBodyW * 0.9, kBodyW * 0.9);
        p.restore();
        break;
    }
    case Effect::SighPuff:
        drawPuff(p, {kFaceX + 42 + 12 * t, kEyeY + 38 - 4 * t}, 7 + 5 * t,
                 QColor(240, 246, 255, 220));
        break;
    case Effect::LaughMarks: {
        p.setPen(outlinePen(4));
        const double s = 1 + 0.2 * t;
        for (int side : {-1, 1}) {
            // The two sides mirror each other in direction, but their starting points differ
            // slightly in distance from the midline.
            const QPointF c(side > 0 ? kBodyW * 0.62 : -kBodyW * 0.6, -kBodyH * 0.8);
            p.drawLine(c, c + QPointF(side * 12 * s, -6 * s));
            p.drawLine(c + QPointF(0, 10), c + QPointF(side * 14 * s, 10));
            p.drawLine(c + QPointF(0, 20), c + QPointF(side * 12 * s, 26 * s));
        }
        break;
    }
    }
    (void)pose;
}

void drawGlass(QPainter& p, QPointF hand) {
    // The point passed in is the middle of the glass's base, so the glass stands 30 units up from
    // it.
    const QRectF glass(hand.x() - 10, hand.y() - 30, 20, 30);
    QPainterPath cup;
    cup.moveTo(glass.topLeft());
    cup.lineTo(glass.topRight());
    cup.lineTo(glass.right() - 3, glass.bottom());
    cup.lineTo(glass.left() + 3, glass.bottom());
    cup.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 240, 255, 200));
    p.drawPath(cup);
    p.save();
    p.setClipPath(cup);
    p.setBrush(QColor(0x6c, 0xbd, 0xff));
    // The water starts 11 units below the rim and reaches past the base; the clip fits it to the
    // tapered sides.
    p.drawRect(QRectF(glass.left(), glass.top() + 11, glass.width(), glass.height()));
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(outlinePen(3.5));
    p.drawPath(cup);
    p.setPen(QPen(QColor(255, 255, 255, 220), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(glass.left() + 5, glass.top() + 5),
               QPointF(glass.left() + 6, glass.bottom() - 6));
}

void drawMug(QPainter& p, QPointF hand, double steam) {
    const QRectF mug(hand.x() - 14, hand.y() - 28, 30, 31);
    p.setBrush(Qt::NoBrush);
    p.setPen(outlinePen(9));
    // drawArc counts in sixteenths of a degree, counterclockwise from three o'clock. Starting at
    // -90 and spanning 180 draws the right half, and the mug painted afterwards covers the ends of
    // the handle.
    p.drawArc(QRectF(mug.right() - 7, mug.top() + 6, 16, 14), -90 * 16, 180 * 16);
    p.setPen(QPen(kWhite, 4));
    p.drawArc(QRectF(mug.right() - 7, mug.top() + 6, 16, 14), -90 * 16, 180 * 16);
    QLinearGradient g(mug.topLeft(), mug.topRight());
    g.setColorAt(0, QColor(0x5f, 0xb8, 0xa8));
    g.setColorAt(1, QColor(0x3f, 0x93, 0x86));
    p.setBrush(g);
    p.setPen(outlinePen(3.5));
    p.drawRoundedRect(mug, 5, 5);
    drawEllipse(p, {mug.center().x() + 1, mug.center().y() + 2}, 4.5, 4, QColor(255, 255, 255, 220),
                0);
    // Steam wisps rise and sway.
    QPen wisp(QColor(255, 255, 255, 200), 3.5, Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < 2; ++i) {
        QPainterPath w;
        const double x = mug.center().x() - 5 + i * 10;
        const double y = mug.top() - 4 - 4 * steam;
        w.moveTo(x, y);
        // The sway swings between about 0 and 6 once per phase: 3 at steam 0 and 6 at 0.25. The
        // two wisps bend in opposite directions.
        const double sway = (i == 0 ? 1 : -1) * (3 + 3 * std::sin(steam * 6.28));
        w.cubicTo(x + sway, y - 6, x - sway, y - 12, x + sway * 0.5, y - 18);
        p.setPen(outlinePen(6.5));
        p.drawPath(w);
        p.setPen(wisp);
        p.drawPath(w);
    }
}

void drawBook(QPainter& p, QPointF c, double turn) {
    // An open book held at the belly, its pages tipped toward the reader.
    QPainterPath cover;
    cover.moveTo(c + QPointF(-36, -14));
    cover.lineTo(c + QPointF(0, -8));
    cover.lineTo(c + QPointF(36, -14));
    cover.lineTo(c + QPointF(36, 18));
    cover.lineTo(c + QPointF(0, 24));
    cover.lineTo(c + QPointF(-36, 18));
    cover.closeSubpath();
    p.setBrush(QColor(0xd9, 0x5b, 0x6b));
    p.setPen(outlinePen(3.5));
    p.drawPath(cover);
    // Both pages start at the spine, and side mirrors them along with their lines of text.
    for (int side : {-1, 1}) {
        QPainterPath page;
        page.moveTo(c + QPointF(0, -12));
        page.quadTo(c + QPointF(side * 16, -22), c + QPointF(side * 32, -18));
        page.lineTo(c + QPointF(side * 32, 12));
        page.quadTo(c + QPointF(side * 16, 8), c + QPointF(0, 18));
        page.closeSubpath();
        p.setBrush(QColor(0xff, 0xfb, 0xf0));
        p.setPen(outlinePen(3));
        p.drawPath(page);
        p.setPen(QPen(QColor(0xb9, 0xa9, 0x9a), 2.2, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i) {
            const double y = -9 + i * 7;
            p.drawLine(c + QPointF(side * 6, y - 2), c + QPointF(side * 26, y - 4));
        }
    }
    if (turn > 0) {
        // A page in mid-turn, standing up from the spine.
        QPainterPath page;
        // The cosine folds the page over: 21 units to the right at turn 0.25, edge-on at 0.5 and
        // 30 to the left at 1. At turn 0 no loose page is drawn.
        const double w = 30 * std::cos(deg(turn * 180));
        page.moveTo(c + QPointF(0, -12));
        page.quadTo(c + QPointF(w * 0.5, -30), c + QPointF(w, -30));
        page.lineTo(c + QPointF(w, 2));
        page.quadTo(c + QPointF(w * 0.5, 2), c + QPointF(0, 18));
        page.closeSubpath();
        p.setBrush(QColor(0xff, 0xf4, 0xe0));
        p.setPen(outlinePen(3));
        p.drawPath(page);
    }
}

void drawCookie(QPainter& p, QPointF hand, bool bitten) {
    QPainterPath cookie;
    cookie.addEllipse(hand + QPointF(14, 2), 15, 15);
    if (bitten) {
        QPainterPath bite;
        bite.addEllipse(hand + QPointF(6, -10), 8, 8);
        bite.addEllipse(hand + QPointF(2, 0), 8, 8);
        // Cutting the bites out of the path itself lets the outline follow them and keeps the
        // crumbs' clip below out of the gaps.
        cookie = cookie.subtracted(bite);
    }
    p.setBrush(QColor(0xe2, 0xa8, 0x5c));
    p.setPen(outlinePen(3.5));
    p.drawPath(cookie);
    p.save();
    p.setClipPath(cookie);
    const QPointF chips[] = {{-4, -14}, {6, -2}, {10, -14}, {-6, 0}, {2, -20}};
    for (const QPointF& c : chips) {
        drawEllipse(p, hand + QPointF(14, 2) + c * 0.9 + QPointF(0, 8), 3, 2.6,
                    QColor(0x5a, 0x35, 0x25), 0);
    }
    p.restore();
}

void drawDumbbell(QPainter& p, QPointF hand) {
    p.setPen(outlinePen(11));
    p.drawLine(hand + QPointF(-18, 0), hand + QPointF(18, 0));
    p.setPen(QPen(QColor(0xc8, 0xcc, 0xd8), 5));
    p.drawLine(hand + QPointF(-18, 0), hand + QPointF(18, 0));
    for (int side : {-1, 1}) {
        p.setBrush(QColor(0x6a, 0x72, 0x8c));
        p.setPen(outlinePen(3.5));
        // The weights cover 16 to 28 units on either side of the hand and are painted last, so
        // they hide the ends of the bar at 18.
        p.drawRoundedRect(QRectF(hand.x() + side * 22 - 6, hand.y() - 13, 12, 26), 4, 4);
    }
}

void drawHeadphones(QPainter& p, double bounce) {
    p.setBrush(Qt::NoBrush);
    const QRectF band(-kBodyW * 0.44, -kBodyH - 10 - bounce, kBodyW * 0.88, kBodyH * 0.75);
    p.setPen(outlinePen(13));
    // Angles are in sixteenths of a degree: the band runs from 15 to 165 degrees over the head,
    // and the ear cups drawn afterwards sit over its lower ends. bounce lifts band and cups
    // together.
    p.drawArc(band, 15 * 16, 150 * 16);
    p.setPen(QPen(QColor(0x6a, 0x5a, 0xc8), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(band, 15 * 16, 150 * 16);
    for (int side : {-1, 1}) {
        const QPointF c(side * kBodyW * 0.43, -kBodyH * 0.68 - bounce);
        p.setBrush(QColor(0x8b, 0x7c, 0xe8));
        p.setPen(outlinePen(3.5));
        p.drawRoundedRect(QRectF(c.x() - 9, c.y() - 14, 18, 28), 7, 7);
    }
}

void drawWing(QPainter& p, double phase, bool front) {
    p.save();
    // Moves the origin to the wing's root so that the flap turns about it. The front wing is set 6
    // units to the right and turned 8 degrees, so both can be seen.
    p.translate(-kBodyW * 0.32 + (front ? 6 : 0), -kBodyH * 0.62);
    // The phase takes the wing from -20 to -65 degrees, which raises its tip since the wing points
    // left.
    p.rotate(-20 - 45 * phase + (front ? 8 : 0));
    p.scale(1.35, 1.35);
    QPainterPath w;
    w.moveTo(0, 0);
    w.cubicTo(-20, -30, -58, -30, -64, -8);
    w.cubicTo(-52, -6, -50, 2, -56, 8);
    w.cubicTo(-42, 8, -40, 16, -44, 22);
    w.cubicTo(-28, 22, -10, 14, 0, 0);
    QLinearGradient g(0, -20, -60, 10);
    g.setColorAt(0, kWhite);
    g.setColorAt(1, QColor(0xd6, 0xe8, 0xff));
    p.setBrush(g);
    p.setPen(outlinePen(3.5));
    p.drawPath(w);
    p.restore();
}

} // namespace

void paintCharacter(QPainter& p, const CharacterLook& look, const Pose& pose) {
    // Paired with the last restore, so the caller gets back its own transform, pen, brush and
    // render hints.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);

    const double cx = kCenterX + pose.shiftX;

    // Contact shadow, smaller when the body rises.
    const double lift = std::max(0.0, pose.bob) + std::min(pose.backFoot.lift, pose.frontFoot.lift);
    const double shadowScale = std::clamp(1.0 - lift / 80.0, 0.45, 1.0);
    QRadialGradient shadow(QPointF(cx, kGroundY), 56 * shadowScale);
    shadow.setColorAt(0, QColor(40, 20, 50, 70));
    shadow.setColorAt(1, QColor(40, 20, 50, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(QPointF(cx, kGroundY - 1), 58 * shadowScale, 7 * shadowScale);

    // Feet stay on the ground line; the body rides above them.
    const double footY = kGroundY - 10.5;
    const QPointF backFootPos(cx - 24 + pose.backFoot.x, footY - pose.backFoot.lift);
    const QPointF frontFootPos(cx + 28 + pose.frontFoot.x, footY - pose.frontFoot.lift);

    // Widens the body as it flattens: squash 0.9 gives 1.06 across and 1.1 gives 0.94.
    const double sx = 1.0 + (1.0 - pose.squash) * 0.6;
    QTransform body;
    // Points go through these steps in reverse: scaled first, then leaned, then moved. Scaling and
    // leaning therefore happen about the bottom of the body, which stays in place.
    body.translate(cx, kBodyBottom - pose.bob);
    body.rotate(pose.lean);
    body.scale(sx, pose.squash);

    // Goes in before the body, which then overlaps it. Seated and cross-legged poses draw their
    // legs later, in front of the body.
    if (!pose.sitting && !pose.crossLegged) {
        drawFoot(p, look, backFootPos, false, false);
    }

    p.save();
    // The true combines this with the transform the caller already set; without it the caller's
    // scaling or offset would be lost.
    p.setTransform(body, true);
    if (pose.wings) {
        drawWing(p, pose.wingPhase, false);
    }
    // The far arm, ears and tail come before the body so that it covers where they join.
    drawArm(p, look, pose.back, false);
    drawEars(p, look);
    drawTail(p, look);
    // The aura needs its own pass behind the body. Other effects wait for the loop at the end,
    // where they land on top.
    for (const EffectSpec& fx : pose.effects) {
        if (fx.kind == Effect::Aura) {
            drawEffect(p, fx, pose);
        }
    }
    drawBody(p, look, pose);
    if (look.scarf) {
        drawScarf(p, *look.scarf);
    }
    if (pose.wings) {
        drawWing(p, pose.wingPhase, true);
    }
    // The face follows the scarf and front wing so neither can cover it, and the headphones go
    // over the face.
    drawEyes(p, look, pose);
    drawBrows(p, pose);
    drawMouth(p, look, pose);
    if (pose.headphones) {
        drawHeadphones(p, pose.propPhase * 2);
    }
    p.restore();

    // Takes precedence if sitting is set as well. The legs are in canvas coordinates, so lean and
    // squash leave them alone, and the bob is subtracted by hand to keep them with the body.
    if (pose.crossLegged) {
        // Folded legs in front of the body.
        QPainterPath legs;
        legs.addRoundedRect(QRectF(cx - 46, kGroundY - 26 - pose.bob, 96, 24), 12, 12);
        QLinearGradient g(0, kGroundY - 26, 0, kGroundY);
        g.setColorAt(0, look.fur);
        g.setColorAt(1, look.furShade);
        p.setBrush(g);
        p.setPen(outlinePen());
        p.drawPath(legs);
        p.setPen(outlinePen(3));
        p.drawLine(QPointF(cx + 2, kGroundY - 24 - pose.bob),
                   QPointF(cx + 4, kGroundY - 6 - pose.bob));
    } else if (pose.sitting) {
        drawFoot(p, look, backFootPos + QPointF(10, -4), false, true);
        drawFoot(p, look, frontFootPos + QPointF(16, -2), true, true);
    } else {
        drawFoot(p, look, frontFootPos, true, false);
    }

    // The body transform is set a second time because the legs had to be painted without it. Arms
    // and props now land in front of them.
    p.save();
    p.setTransform(body, true);
    // The same calculation that drawArm uses, so props stay in the hands in every pose.
    const ArmPoints front = armPoints(pose.front, true);
    const ArmPoints back = armPoints(pose.back, false);
    switch (pose.prop) {
    case Prop::Book:
        // Centred between the hands and painted ahead of the near arm, which then lies over it.
        // propPhase turns the page.
        drawBook(p, (front.hand + back.hand) / 2 + QPointF(6, 0), pose.propPhase);
        break;
    case Prop::Dumbbell:
        break;
    default:
        break;
    }
    drawArm(p, look, pose.front, true);
    // These props go over the near arm, so they cover the hand that holds them.
    switch (pose.prop) {
    case Prop::WaterGlass:
        drawGlass(p, front.hand + QPointF(6, 14));
        break;
    case Prop::Mug:
        drawMug(p, front.hand + QPointF(8, 14), pose.propPhase);
        break;
    case Prop::Cookie:
    case Prop::CookieBitten:
        drawCookie(p, front.hand, pose.prop == Prop::CookieBitten);
        break;
    case Prop::Dumbbell:
        drawDumbbell(p, front.hand);
        break;
    default:
        break;
    }
    // The far arm was painted behind the body and the book covers what is left of its hand, so
    // both hands are hinted at by circles on top.
    if (pose.prop == Prop::Book) {
        // Thumbs over the book's edge.
        drawEllipse(p, front.hand, 8, 8, look.fur, 4);
        drawEllipse(p, back.hand + QPointF(2, 0), 8, 8, look.fur, 4);
    }
    for (const EffectSpec& fx : pose.effects) {
        if (fx.kind != Effect::Aura) {
            drawEffect(p, fx, pose);
        }
    }
    p.restore();
    p.restore();
}

} // namespace tiko::artgen
