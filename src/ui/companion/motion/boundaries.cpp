/*
 * Keeps a position inside the work area, even one too small for the companion.
 */
#include "boundaries.h"

#include <algorithm>
#include <cmath>

namespace tiko::ui {
namespace {

double clampLowerWins(double v, double lower, double upper) {
    // std::clamp is undefined when lower is above upper.
    return lower > upper ? lower : std::clamp(v, lower, upper);
}

} // namespace

Point Boundaries::clampPosition(Point p) const {
    return {clampLowerWins(p.x, minX(), maxX()), clampLowerWins(p.y, minY(), groundY())};
}

Point Boundaries::safePosition() const {
    return clampPosition({std::round((minX() + maxX()) / 2), groundY()});
}

} // namespace tiko::ui
