#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace tiko::artgen {

// Line work and the body outline, shared by the painter and the parts that differ between looks.
// Coordinates are the body's: the origin at the bottom centre of the body, up is negative y.
// The family's deep plum line work keeps every look readable on light desktops.
inline const QColor kOutline(0x3b, 0x2c, 0x4a);
inline constexpr double kLine = 5.0;
inline constexpr double kBodyW = 130.0;
inline constexpr double kBodyH = 138.0;

inline QPen outlinePen(double w = kLine) {
    QPen pen(kOutline, w);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

inline QPainterPath bodyPath(double w, double h) {
    const double r = w / 2;
    QPainterPath path;
    path.moveTo(0, -h);
    path.cubicTo(r * 0.62, -h, r, -h * 0.74, r, -h * 0.44);
    path.cubicTo(r, -h * 0.12, r * 0.78, 0, 0, 0);
    path.cubicTo(-r * 0.78, 0, -r, -h * 0.12, -r, -h * 0.44);
    path.cubicTo(-r, -h * 0.74, -r * 0.62, -h, 0, -h);
    path.closeSubpath();
    return path;
}

inline void drawEllipse(QPainter& p, QPointF c, double rx, double ry, const QBrush& brush,
                        double line) {
    p.setBrush(brush);
    if (line > 0) {
        p.setPen(outlinePen(line));
    } else {
        p.setPen(Qt::NoPen);
    }
    p.drawEllipse(c, rx, ry);
}

} // namespace tiko::artgen
