/*
 * Moves the character frame by frame and tells listeners when its snapshot changes. Operations
 * alter the live fields and then publish, so readers see the state as of the last publish. There
 * is one walk target and one walk callback, and the callback is taken out of the object before it
 * runs, so that it finds its own walk already over. Time enters only through update, with dt in
 * seconds.
 */
#include "movement_controller.h"

#include <algorithm>
#include <cmath>

namespace tiko::ui {

const char* toString(Direction direction) {
    return direction == Direction::Left ? "left" : "right";
}

const char* toString(MovementMode mode) {
    switch (mode) {
    case MovementMode::Idle:
        return "idle";
    case MovementMode::Walking:
        return "walking";
    case MovementMode::Falling:
        return "falling";
    case MovementMode::Held:
        return "held";
    }
    return "idle";
}

MovementController::MovementController(Boundaries& boundaries, MovementConfig config, Point start,
                                       PageLogSink& sink)
    : boundaries_(boundaries)
    , config_(config)
    , log_("MOVE", sink)
    , position_(boundaries.clampPosition(start)) {
    // Filled in directly, so that getSnapshot is valid before anything has been published.
    snapshot_ = {position_, direction_, mode_, boundaries_.isGrounded(position_.y)};
}

std::function<void()> MovementController::subscribe(Listener listener) {
    const int id = nextListener_++;
    listeners_.emplace(id, std::move(listener));
    // Holds a plain pointer to the controller, so it may be called only while the controller
    // lives.
    return [this, id] { listeners_.erase(id); };
}

void MovementController::publish() {
    const MovementSnapshot next{position_, direction_, mode_, boundaries_.isGrounded(position_.y)};
    if (next == snapshot_) {
        return;
    }
    snapshot_ = next;
    // Iterating over a copy lets a listener subscribe or unsubscribe during the round. One removed
    // midway is still called this time.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) {
        listener(snapshot_);
    }
}

MovementController::WalkCallback MovementController::dropWalk() {
    targetX_.reset();
    WalkCallback done = std::move(walkDone_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    walkDone_ = nullptr;
    return done;
}

void MovementController::walkTo(double x, WalkCallback done) {
    if (WalkCallback previous = dropWalk()) {
        previous(WalkOutcome::Cancelled);
    }
    // std::clamp needs its lower bound not to exceed the upper one, so an inverted range collapses
    // to minX. With a range of 0 to 800, x = 950.6 rounds to 951 and becomes 800.
    const double target = std::clamp(std::round(x), boundaries_.minX(),
                                     std::max(boundaries_.minX(), boundaries_.maxX()));
    targetX_ = target;
    walkDone_ = std::move(done);
    direction_ = target < position_.x ? Direction::Left : Direction::Right;
    mode_ = MovementMode::Walking;
    publish();
}

void MovementController::faceToward(double x) {
    // Compares with the middle of the character, since position_ is its left edge.
    const double centre = position_.x + boundaries_.companionSize().width / 2;
    direction_ = x < centre ? Direction::Left : Direction::Right;
    publish();
}

void MovementController::stop() {
    WalkCallback done = dropWalk();
    if (mode_ == MovementMode::Walking) {
        mode_ = MovementMode::Idle;
    }
    publish();
    // Called last, so the callback sees the published state and may start a new walk.
    if (done) {
        done(WalkOutcome::Cancelled);
    }
}

void MovementController::setPosition(Point p, std::optional<MovementMode> mode) {
    WalkCallback done = dropWalk();
    position_ = boundaries_.clampPosition(p);
    if (mode) {
        mode_ = *mode;
    }
    // A character placed in the air starts its fall from rest.
    velocityY_ = 0;
    publish();
    if (done) {
        done(WalkOutcome::Cancelled);
    }
}

void MovementController::revalidate() {
    if (boundaries_.isWithin(position_)) {
        return;
    }
    const Point from = position_;
    position_ = boundaries_.clampPosition(position_);
    log_.warn("Position outside work area; correcting",
              nlohmann::json{{"from", {{"x", from.x}, {"y", from.y}}},
                             {"to", {{"x", position_.x}, {"y", position_.y}}}});
    // The corrected position may no longer suit the old target, so the walk ends as cancelled.
    WalkCallback done = dropWalk();
    publish();
    if (done) {
        done(WalkOutcome::Cancelled);
    }
}

void MovementController::update(double dt) {
    if (mode_ == MovementMode::Held) {
        return;
    }
    if (mode_ == MovementMode::Walking && targetX_) {
        const double step = config_.walkSpeed * dt;
        const double remaining = *targetX_ - position_.x;
        // Snaps to the target instead of stepping past it: at 70 px/s and dt 0.1 the step is 7 px,
        // so a remaining 5 px counts as arrival. Gravity is skipped for that frame.
        if (std::abs(remaining) <= step) {
            position_.x = *targetX_;
            mode_ = MovementMode::Idle;
            WalkCallback done = dropWalk();
            publish();
            if (done) {
                done(WalkOutcome::Arrived);
            }
            return;
        }
        position_.x += remaining > 0 ? step : -step;
        direction_ = remaining > 0 ? Direction::Right : Direction::Left;
    }

    const double ground = boundaries_.groundY();
    if (position_.y < ground) {
        // A walker above the ground sinks while it keeps walking, and never enters the falling
        // mode on the way.
        if (mode_ != MovementMode::Walking) {
            mode_ = MovementMode::Falling;
        }
        // Speed is updated before position. From rest with dt 0.01 the speed becomes 24 px/s and
        // the character drops 0.24 px.
        velocityY_ = std::min(velocityY_ + config_.gravity * dt, config_.maxFallSpeed);
        position_.y = std::min(position_.y + velocityY_ * dt, ground);
        if (position_.y >= ground) {
            velocityY_ = 0;
            if (mode_ == MovementMode::Falling) {
                mode_ = MovementMode::Idle;
            }
        }
    } else {
        velocityY_ = 0;
        if (mode_ == MovementMode::Falling) {
            mode_ = MovementMode::Idle;
        }
    }
    position_ = boundaries_.clampPosition(position_);
    publish();
}

void MovementController::hold() {
    WalkCallback done = dropWalk();
    mode_ = MovementMode::Held;
    velocityY_ = 0;
    publish();
    if (done) {
        done(WalkOutcome::Cancelled);
    }
}

void MovementController::release() {
    // The mode is settled here and not in the next update, because dragEnded reads it straight
    // after this call.
    mode_ = boundaries_.isGrounded(position_.y) ? MovementMode::Idle : MovementMode::Falling;
    velocityY_ = 0;
    publish();
}

void MovementController::onBoundsChanged(Rect bounds) {
    boundaries_.setBounds(bounds);
    revalidate();
}

} // namespace tiko::ui
