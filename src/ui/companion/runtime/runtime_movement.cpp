#include "runtime_movement.h"

#include <algorithm>

namespace tiko::ui {
namespace {

MoveMode toPort(MovementMode mode) {
    switch (mode) {
    case MovementMode::Idle:
        return MoveMode::Idle;
    case MovementMode::Walking:
        return MoveMode::Walking;
    case MovementMode::Falling:
        return MoveMode::Falling;
    case MovementMode::Held:
        return MoveMode::Held;
    }
    return MoveMode::Idle;
}

MovementMode fromPort(MoveMode mode) {
    switch (mode) {
    case MoveMode::Idle:
        return MovementMode::Idle;
    case MoveMode::Walking:
        return MovementMode::Walking;
    case MoveMode::Falling:
        return MovementMode::Falling;
    case MoveMode::Held:
        return MovementMode::Held;
    }
    return MovementMode::Idle;
}

} // namespace

Point RuntimeMovement::position() const {
    return movement_.getSnapshot().position;
}

MoveMode RuntimeMovement::mode() const {
    return toPort(movement_.getSnapshot().mode);
}

WalkArea RuntimeMovement::area() const {
    return {boundaries_.minX(), std::max(boundaries_.minX(), boundaries_.maxX()),
            boundaries_.minY(), std::max(boundaries_.minY(), boundaries_.groundY())};
}

void RuntimeMovement::walkTo(double x, std::function<void(WalkEnd)> done) {
    movement_.walkTo(x, [done = std::move(done)](WalkOutcome outcome) {
        if (done) {
            done(outcome == WalkOutcome::Arrived ? WalkEnd::Arrived : WalkEnd::Cancelled);
        }
    });
}

void RuntimeMovement::setPosition(Point point, std::optional<MoveMode> mode) {
    std::optional<MovementMode> m;
    if (mode) {
        m = fromPort(*mode);
    }
    movement_.setPosition(point, m);
}

} // namespace tiko::ui
