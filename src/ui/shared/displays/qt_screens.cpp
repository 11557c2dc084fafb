/*
 * Supplies monitors from Qt's screens and converts points between Qt's coordinates and physical
 * pixels. Everything here rests on one rule: a screen's top-left corner has the same coordinates
 * in both systems, and only distances from it are scaled by the device pixel ratio.
 */
#include "qt_screens.h"

#include <QGuiApplication>
#include <QScreen>

namespace tiko::ui {
namespace {

// A 1280x720 screen at (1920, 0) with ratio 1.5 becomes 1920x1080 at the same corner. An available
// area starting at y = 40 starts at 60.
Rect physicalRect(const QScreen& screen, const QRect& qtRect) {
    const QPointF origin = screen.geometry().topLeft();
    const double scale = screen.devicePixelRatio();
    return Rect{origin.x() + (qtRect.x() - origin.x()) * scale,
                origin.y() + (qtRect.y() - origin.y()) * scale, qtRect.width() * scale,
                qtRect.height() * scale};
}

Monitor monitorOf(const QScreen& screen) {
    Monitor m;
    // An empty name stays unset, so the display list numbers the monitor instead.
    if (!screen.name().isEmpty()) {
        m.name = screen.name().toStdString();
    }
    m.bounds = physicalRect(screen, screen.geometry());
    m.workArea = physicalRect(screen, screen.availableGeometry());
    m.scaleFactor = screen.devicePixelRatio();
    return m;
}

bool containsPhysical(const QScreen& screen, Point p) {
    const Rect r = physicalRect(screen, screen.geometry());
    // Right and bottom edges are excluded, so adjoining screens do not both claim a point.
    return p.x >= r.x && p.x < r.right() && p.y >= r.y && p.y < r.y + r.height;
}

} // namespace

Point qtToPhysical(const QPointF& qtPoint) {
    // The lookup takes whole pixels, so the rounded point picks the screen while the conversion
    // below keeps the fractions.
    const QScreen* screen = QGuiApplication::screenAt(qtPoint.toPoint());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return Point{qtPoint.x(), qtPoint.y()};
    }
    const QPointF origin = screen->geometry().topLeft();
    const double scale = screen->devicePixelRatio();
    return Point{origin.x() + (qtPoint.x() - origin.x()) * scale,
                 origin.y() + (qtPoint.y() - origin.y()) * scale};
}

QPointF physicalToQt(Point physical) {
    // The primary screen is the fallback for points on no screen; without any screen the point
    // passes unchanged.
    const QScreen* screen = QGuiApplication::primaryScreen();
    for (const QScreen* s : QGuiApplication::screens()) {
        if (containsPhysical(*s, physical)) {
            screen = s;
            break;
        }
    }
    if (screen == nullptr) {
        return QPointF(physical.x, physical.y);
    }
    const QPointF origin = screen->geometry().topLeft();
    const double scale = screen->devicePixelRatio();
    return QPointF(origin.x() + (physical.x - origin.x()) / scale,
                   origin.y() + (physical.y - origin.y()) / scale);
}

Result<std::vector<Monitor>> QtMonitorSource::availableMonitors() {
    std::vector<Monitor> out;
    for (const QScreen* screen : QGuiApplication::screens()) {
        out.push_back(monitorOf(*screen));
    }
    return out;
}

Result<std::optional<Monitor>> QtMonitorSource::primaryMonitor() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // No primary screen is a successful empty result, not an error.
    return screen != nullptr ? std::optional<Monitor>(monitorOf(*screen)) : std::nullopt;
}

} // namespace tiko::ui
