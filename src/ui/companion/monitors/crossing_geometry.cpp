/*
 * Works out where a character leaves one display and where it appears on the next. Left and right
 * use the ends of the work area. Up and down go through physical pixels when the scale factors
 * differ, and keep the logical x when they match. Both functions depend on their arguments alone,
 * so the landing can be worked out later from wherever the walk really ended.
 */
#include "ui/companion/monitors/crossing_geometry.h"

#include "ui/companion/motion/boundaries.h"

#include <algorithm>
#include <cmath>

namespace tiko::ui {
namespace {

double toPhysicalX(const DisplayInfo& d, double x) {
    return d.physicalBounds.x + (x - d.bounds.x) * d.scaleFactor;
}

double toLogicalX(const DisplayInfo& d, double physicalX) {
    return d.bounds.x + (physicalX - d.physicalBounds.x) / d.scaleFactor;
}

bool sameScale(const DisplayInfo& a, const DisplayInfo& b) {
    return a.scaleFactor == b.scaleFactor;
}

struct Range {
    double start;
    double end;
};

// The part of the link's overlap that physically lies next to `to`, in `from`'s logical x.
// The whole overlap when both displays share a scale or nothing of `from` faces `to`.
Range facingRange(const DisplayLink& link, const DisplayInfo& from, const DisplayInfo& to) {
    // Take `from` at scale 2 on physical 0..3840 (logical 0..1920) and `to` at scale 1 on physical
    // 0..1920. An overlap of 0..1920 then shrinks to 0..960, the half of `from` that faces `to`.
    const Range overlap{link.overlapStart, link.overlapEnd};
    if (sameScale(from, to)) {
        return overlap;
    }
    const Rect& p = from.physicalBounds;
    const Rect& q = to.physicalBounds;
    const Range facing{std::max(overlap.start, toLogicalX(from, std::max(p.x, q.x))),
                       std::min(overlap.end, toLogicalX(from, std::min(p.right(), q.right())))};
    // walkTargetX clamps into this range, and std::clamp needs start <= end.
    return facing.start <= facing.end ? facing : overlap;
}

// The destination's x physically above or below x on `from`.
double sameSpotX(const DisplayInfo& from, const DisplayInfo& to, double x) {
    if (sameScale(from, to)) {
        return x;
    }
    // In that layout x 500 is physical 1000, which is logical 1000 on `to`.
    return std::round(toLogicalX(to, toPhysicalX(from, x)));
}

} // namespace

double walkTargetX(const DisplayLink& link, const DisplayInfo& from, const DisplayInfo& to,
                   Point at, Size size) {
    const Boundaries walkable(from.workArea, size);
    switch (link.direction) {
    case LinkDirection::Left:
        return walkable.minX();
    case LinkDirection::Right:
        // In a work area narrower than the character maxX() lies left of minX(), and the left edge
        // wins.
        return std::max(walkable.minX(), walkable.maxX());
    case LinkDirection::Up:
    case LinkDirection::Down:
        break;
    }
    const Range range = facingRange(link, from, to);
    return std::round(std::clamp(at.x, range.start, range.end));
}

Point landingPoint(const DisplayLink& link, const DisplayInfo& from, const DisplayInfo& to,
                   Point at, Size size) {
    const Rect& area = to.workArea;
    const Boundaries walkable(area, size);
    const double x = std::clamp(sameSpotX(from, to, at.x), link.overlapStart, link.overlapEnd);
    Point landing;
    switch (link.direction) {
    case LinkDirection::Up:
        landing = {x, walkable.groundY()};
        break;
    case LinkDirection::Down:
        landing = {x, area.y};
        break;
    case LinkDirection::Right:
        landing = {area.x, walkable.groundY()};
        break;
    case LinkDirection::Left:
        landing = {area.right() - size.width, walkable.groundY()};
        break;
    }
    // The overlap limits only the character's left side: in an area of 0..1920 with a width of
    // 200, x 1900 is pulled back to 1720.
    return walkable.clampPosition(landing);
}

} // namespace tiko::ui
