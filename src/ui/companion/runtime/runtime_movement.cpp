/*
 * Passes the behaviour's movement calls on to the shared controller and takes its walkable area
 * from the boundaries.
 */
#include "runtime_movement.h"

#include <algorithm>

namespace tiko::ui {

Point RuntimeMovement::position() const {
    return movement_.getSnapshot().position;
}

MovementMode RuntimeMovement::mode() const {
    return movement_.getSnapshot().mode;
}

// Each maximum is raised to its minimum if below it: minX 100 with maxX 80 gives 100 to 100.
WalkArea RuntimeMovement::area() const {
    return {boundaries_.minX(), std::max(boundaries_.minX(), boundaries_.maxX()),
            boundaries_.minY(), std::max(boundaries_.minY(), boundaries_.groundY())};
}

void RuntimeMovement::walkTo(double x, std::function<void(WalkOutcome)> done) {
    movement_.walkTo(x, std::move(done));
}

void RuntimeMovement::setPosition(Point point, std::optional<MovementMode> mode) {
    movement_.setPosition(point, mode);
}

} // namespace tiko::ui
