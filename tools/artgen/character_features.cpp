/*
 * Paints the parts that differ in shape between looks: ears, tail, crown and scarf. The
 * coordinates are the body's, with y = 0 at its bottom and -kBodyH at its top, so more negative
 * means higher. The ear, tail and crown functions choose a shape from the look; the scarf takes
 * its own colours instead. Parts are layered by paint order, and several run on into the body so
 * that it hides their roots. Clips and rotations are undone before returning, but pen and brush
 * may be left changed.
 */
#include "character_features.h"

#include "painter_shapes.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace tiko::artgen {
namespace {

const QColor kLeaf(0x8c, 0xd0, 0x4e);
const QColor kLeafVein(0x5e, 0x9e, 0x32);

void drawRoundEar(QPainter& p, const CharacterLook& look, QPointF c, double r, double tilt) {
    p.save();
    p.translate(c);
    // Rotating after the move turns the ear about its own centre; the other way round it would
    // swing about the body's origin. The tilt is in degrees, and a negative one leans the ear to
    // the left.
    p.rotate(tilt);
    QRadialGradient g(QPointF(-r * 0.3, -r * 0.4), r * 1.4);
    g.setColorAt(0, look.furLight);
    g.setColorAt(1, look.fur);
    drawEllipse(p, {0, 0}, r, r * 1.08, g, kLine);
    drawEllipse(p, {0, r * 0.12}, r * 0.52, r * 0.6, look.earInner, 0);
    p.restore();
}

// A tall ear with a rounded tip; its base hides behind the head.
void drawPointedEar(QPainter& p, const CharacterLook& look, QPointF c, double r, double tilt) {
    p.save();
    p.translate(c);
    p.rotate(tilt);
    // w is half the ear's width. The tip lies 2w above the centre and the base 0.7w below, so r =
    // 15 gives 30 up and 10.5 down. The inner ear reuses the shape at 0.55r and shifted down,
    // which puts its tip 15 up.
    const auto shape = [](double w) {
        QPainterPath ear;
        ear.moveTo(-w, w * 0.7);
        ear.cubicTo(-w * 1.1, -w * 0.5, -w * 0.4, -w * 1.6, 0, -w * 2);
        ear.cubicTo(w * 0.4, -w * 1.6, w * 1.1, -w * 0.5, w, w * 0.7);
        ear.closeSubpath();
        return ear;
    };
    QRadialGradient g(QPointF(-r * 0.3, -r * 0.8), r * 2);
    g.setColorAt(0, look.furLight);
    g.setColorAt(1, look.fur);
    p.setBrush(g);
    p.setPen(outlinePen());
    p.drawPath(shape(r));
    p.setBrush(look.earInner);
    p.setPen(Qt::NoPen);
    p.drawPath(shape(r * 0.55).translated(0, r * 0.1));
    p.restore();
}

void drawPuffTail(QPainter& p, const CharacterLook& look) {
    QRadialGradient g(QPointF(-kBodyW / 2 - 6, -kBodyH * 0.22), 16);
    g.setColorAt(0, look.furLight);
    g.setColorAt(1, look.fur);
    drawEllipse(p, {-kBodyW / 2 - 2, -kBodyH * 0.2}, 12, 11, g, kLine);
}

// A long plume curling up behind the back, lighter toward its tip.
void drawPlumeTail(QPainter& p, const CharacterLook& look) {
    // The left side of the body. Both ends of the tail lie 8 units inside it, so the body painted
    // later hides the straight closing edge.
    const double x = -kBodyW / 2;
    QPainterPath tail;
    tail.moveTo(x + 8, -kBodyH * 0.1);
    tail.cubicTo(x - 26, -kBodyH * 0.08, x - 36, -kBodyH * 0.4, x - 16, -kBodyH * 0.52);
    tail.cubicTo(x - 22, -kBodyH * 0.38, x - 6, -kBodyH * 0.3, x + 8, -kBodyH * 0.34);
    tail.closeSubpath();
    QLinearGradient g(QPointF(x, -kBodyH * 0.15), QPointF(x - 22, -kBodyH * 0.5));
    g.setColorAt(0, look.fur);
    g.setColorAt(0.6, look.furLight);
    g.setColorAt(1, look.belly);
    p.setBrush(g);
    p.setPen(outlinePen());
    p.drawPath(tail);
}

} // namespace

void drawEars(QPainter& p, const CharacterLook& look) {
    if (look.ears == EarShape::Round) {
        drawRoundEar(p, look, {-kBodyW * 0.27, -kBodyH * 0.92}, 15, -18);
        drawRoundEar(p, look, {kBodyW * 0.25, -kBodyH * 0.93}, 16, 16);
    } else {
        drawPointedEar(p, look, {-kBodyW * 0.28, -kBodyH * 0.9}, 14, -24);
        drawPointedEar(p, look, {kBodyW * 0.26, -kBodyH * 0.91}, 15, 20);
    }
}

void drawTail(QPainter& p, const CharacterLook& look) {
    if (look.tail == TailShape::Puff) {
        drawPuffTail(p, look);
    } else {
        drawPlumeTail(p, look);
    }
}

void drawCrown(QPainter& p, const CharacterLook& look) {
    if (look.crown == CrownShape::Tuft) {
        QPainterPath tuft;
        tuft.moveTo(-4, -kBodyH + 2);
        tuft.cubicTo(-8, -kBodyH - 14, 8, -kBodyH - 22, 12, -kBodyH - 10);
        // The path stays open: the fill closes it by itself, but no line is drawn across the base,
        // so the tuft grows out of the head.
        tuft.cubicTo(6, -kBodyH - 14, 2, -kBodyH - 8, 4, -kBodyH + 2);
        p.setBrush(look.fur);
        p.setPen(outlinePen(4));
        p.drawPath(tuft);
        return;
    }
    // A sprout: a short stem with two leaves, the front one larger.
    const QPointF top(3, -kBodyH - 20);
    p.setBrush(Qt::NoBrush);
    p.setPen(outlinePen(4.5));
    QPainterPath stem;
    stem.moveTo(0, -kBodyH + 3);
    stem.quadTo(-3, -kBodyH - 10, top.x(), top.y());
    p.drawPath(stem);
    // The back leaf comes first so the larger front one overlaps it.
    for (int side : {-1, 1}) {
        const double size = side > 0 ? 22 : 17;
        const QPointF tip = top + QPointF(side * size, -size * 0.5);
        const QPointF mid = (top + tip) / 2;
        // Runs roughly across the leaf's axis. For side 1 the tip is (22, -11) from the stem's top
        // and the bulge is (4.4, 9.9); flipping the sign of y keeps it crosswise on the other
        // side.
        const QPointF bulge(size * 0.2, side * size * 0.45);
        QPainterPath leaf;
        leaf.moveTo(top);
        leaf.quadTo(mid - bulge, tip);
        leaf.quadTo(mid + bulge, top);
        p.setBrush(kLeaf);
        p.setPen(outlinePen(3.5));
        p.drawPath(leaf);
        p.setPen(QPen(kLeafVein, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(top + (tip - top) * 0.2, top + (tip - top) * 0.75);
    }
}

// A knitted scarf wound once round the middle of the body, its loose end hanging down the back.
void drawScarf(QPainter& p, const Scarf& scarf) {
    // Upper and lower edges keep 0.12 of the body height between them. The band is drawn far too
    // wide on purpose, and the intersection below trims it to the body's curve.
    QPainterPath band;
    band.moveTo(-kBodyW, -kBodyH * 0.3);
    band.quadTo(16, -kBodyH * 0.17, kBodyW, -kBodyH * 0.3);
    band.lineTo(kBodyW, -kBodyH * 0.18);
    band.quadTo(16, -kBodyH * 0.05, -kBodyW, -kBodyH * 0.18);
    band.closeSubpath();
    // Slightly wider than the body, so the wool stands out from the fur.
    band = band.intersected(bodyPath(kBodyW + 6, kBodyH + 3));

    // Painted before the band, which then covers its upper edge.
    QPainterPath end;
    end.moveTo(-40, -kBodyH * 0.2);
    end.lineTo(-22, -kBodyH * 0.19);
    end.lineTo(-26, 2);
    end.lineTo(-45, 0);
    end.closeSubpath();

    QLinearGradient wool(0, -kBodyH * 0.3, 0, 0);
    wool.setColorAt(0, scarf.wool.lighter(112));
    wool.setColorAt(1, scarf.wool.darker(115));
    p.setBrush(wool);
    p.setPen(outlinePen(3.5));
    p.drawPath(end);
    p.save();
    // The stripes run past both sides of the loose end and the clip cuts them to its slanted
    // edges. It must be lifted before the fringe, which hangs below the end.
    p.setClipPath(end);
    p.setPen(QPen(scarf.stripe, 4.5));
    for (double y : {-kBodyH * 0.11, -kBodyH * 0.05}) {
        p.drawLine(QPointF(-50, y), QPointF(-18, y + 1));
    }
    p.restore();
    p.setPen(outlinePen(2.5));
    for (int i = 0; i < 4; ++i) {
        const double fx = -43 + i * 5.5;
        p.drawLine(QPointF(fx, 1), QPointF(fx - 1, 7));
    }

    p.setBrush(wool);
    p.setPen(Qt::NoPen);
    p.drawPath(band);
    p.save();
    p.setClipPath(band);
    QPainterPath stripe;
    // Halfway between the band's edges: -0.24 lies between -0.3 and -0.18, and the control point's
    // -0.11 between -0.17 and -0.05. Change them together.
    stripe.moveTo(-kBodyW, -kBodyH * 0.24);
    stripe.quadTo(16, -kBodyH * 0.11, kBodyW, -kBodyH * 0.24);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(scarf.stripe, 4));
    p.drawPath(stripe);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(outlinePen(3.5));
    p.drawPath(band);
}

} // namespace tiko::artgen
