/*
 * Computes the x positions at and just inside each side of the work area, plus the ground height,
 * from one work area and companion size.
 */
#include "ui/companion/edges/edge_geometry.h"

#include <algorithm>

namespace tiko::ui {

// A companion larger than the work area gets right_ equal to left_ and a zero inset. With 20 px to
// walk in, the inset is 10, so both inner points meet in the middle.
EdgeGeometry::EdgeGeometry(const Rect& workArea, Size companion)
    : left_(workArea.x)
    , right_(std::max(workArea.x, workArea.right() - companion.width))
    , inset_(std::min(kInset, std::max(0.0, (right_ - left_) / 2)))
    , groundY_(std::max(workArea.y, workArea.bottom() - companion.height)) {}

double EdgeGeometry::inner(EdgeSide side) const {
    return inward(side, 1);
}

double EdgeGeometry::steppingIn(EdgeSide side, double progress) const {
    const double t = std::clamp(progress, 0.0, 1.0);
    return inward(side, t * t * (3 - 2 * t));
}

double EdgeGeometry::steppingOut(EdgeSide side, double progress) const {
    return inward(side, 1 - std::clamp(progress, 0.0, 1.0));
}

double EdgeGeometry::inward(EdgeSide side, double fraction) const {
    return edge(side) - outwardSign(side) * inset_ * fraction;
}

EdgeSide EdgeGeometry::nearerSide(double x) const {
    return x - left_ <= right_ - x ? EdgeSide::Left : EdgeSide::Right;
}

} // namespace tiko::ui
