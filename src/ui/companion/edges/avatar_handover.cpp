/*
 * Runs the walk-off, swap and walk-in by which a visiting avatar takes the character's place, and
 * then the way back. start() sets the side and the anchor, and update() moves one stage machine
 * along by distance walked or time elapsed. avatarReady() and leave() change the stage from
 * outside between updates. virtualX_ is the real position, possibly beyond the edge; displayed_ is
 * the same position clamped to the screen, and entrance() reports the difference.
 */
#include "ui/companion/edges/avatar_handover.h"

#include "ui/companion/edges/edge_entrances.h"
#include "ui/companion/edges/edge_geometry.h"

#include <algorithm>
#include <cmath>

namespace tiko::ui {

namespace {

// Paces as multiples of the walking speed.
constexpr double kClearingPace = 2.4;
constexpr double kArrivingPace = 0.7;
constexpr double kDepartingPace = 1.6;
constexpr double kReturningPace = 1;
constexpr double kPeekingSeconds = 1.1;

} // namespace

const char* toString(HandoverStage stage) {
    switch (stage) {
    case HandoverStage::Idle:
        return "idle";
    case HandoverStage::Clearing:
        return "clearing";
    case HandoverStage::Swapping:
        return "swapping";
    case HandoverStage::Peeking:
        return "peeking";
    case HandoverStage::Arriving:
        return "arriving";
    case HandoverStage::Present:
        return "present";
    case HandoverStage::Departing:
        return "departing";
    case HandoverStage::Restoring:
        return "restoring";
    case HandoverStage::Returning:
        return "returning";
    }
    return "idle";
}

AvatarHandover::AvatarHandover(PageLogSink& sink)
    : log_("REMINDER", sink) {}

void AvatarHandover::setSpeed(double pxPerSecond) {
    // With a speed of zero, travel() could not close any distance and the walking stages would not
    // end.
    if (pxPerSecond > 0) {
        speed_ = pxPerSecond;
    }
}

void AvatarHandover::start(double anchorX, const Rect& bounds, Size size) {
    const EdgeGeometry geometry(bounds, size);
    // Kept unclamped for the way back; Returning clamps it to the bounds that apply by then.
    anchorX_ = anchorX;
    virtualX_ = anchorX;
    side_ = geometry.nearerSide(anchorX);
    // At least 1, because entrance() divides by it.
    spriteWidth_ = std::max(1.0, size.width);
    displayed_ = {std::clamp(anchorX, geometry.left(), geometry.right()), geometry.groundY()};
    moveTo(HandoverStage::Clearing);
}

void AvatarHandover::leave() {
    switch (stage_) {
    case HandoverStage::Idle:
    // Already idle or on the way out: a repeated call must not restart the wait by setting
    // elapsed_ back to 0.
    case HandoverStage::Departing:
    case HandoverStage::Restoring:
        break;
    case HandoverStage::Swapping:
        // The visitor has not been shown yet, so there is no one to walk off and the character's
        // own avatar is awaited directly.
        moveTo(HandoverStage::Restoring);
        break;
    default:
        moveTo(HandoverStage::Departing);
    }
}

void AvatarHandover::avatarReady() {
    // The same report serves both swaps; the current stage tells which avatar was awaited. In
    // other stages it is ignored.
    if (stage_ == HandoverStage::Swapping) {
        moveTo(HandoverStage::Peeking);
    } else if (stage_ == HandoverStage::Restoring) {
        moveTo(HandoverStage::Returning);
    }
}

void AvatarHandover::reset() {
    moveTo(HandoverStage::Idle);
    // Drops any part still beyond the edge, so the real and the drawn position agree again.
    virtualX_ = displayed_.x;
}

bool AvatarHandover::update(double dt, const Rect& bounds, Size size) {
    if (stage_ == HandoverStage::Idle) {
        return false;
    }
    const EdgeGeometry geometry(bounds, size);
    const HandoverStage before = stage_;
    const double outward = outwardSign(side_);
    spriteWidth_ = std::max(1.0, size.width);
    // One full sprite width past the edge. Recomputed on each update, so changed bounds or a
    // visitor of another size are followed.
    const double off = geometry.edge(side_) + outward * spriteWidth_;
    elapsed_ += dt;
    switch (stage_) {
    case HandoverStage::Idle:
        break;
    case HandoverStage::Clearing:
        if (travel(off, kClearingPace, dt)) {
            moveTo(HandoverStage::Swapping);
        }
        break;
    case HandoverStage::Swapping:
        virtualX_ = off;
        waitForAvatar(HandoverStage::Peeking,
                      "Visiting avatar is taking too long; going on without it");
        break;
    case HandoverStage::Peeking:
        // Slides in by half a sprite width over the peek: after 0.55 of 1.1 s, a quarter of the
        // width.
        virtualX_ = off - outward * spriteWidth_ / 2 * std::min(1.0, elapsed_ / kPeekingSeconds);
        if (elapsed_ >= kPeekingSeconds) {
            moveTo(HandoverStage::Arriving);
        }
        break;
    case HandoverStage::Arriving:
        if (travel(std::round(geometry.inner(side_)), kArrivingPace, dt)) {
            moveTo(HandoverStage::Present);
        }
        break;
    case HandoverStage::Present:
        // Set again on each update, so the visitor stays in place when the work area or its size
        // changes.
        virtualX_ = std::round(geometry.inner(side_));
        break;
    case HandoverStage::Departing:
        if (travel(off, kDepartingPace, dt)) {
            moveTo(HandoverStage::Restoring);
        }
        break;
    case HandoverStage::Restoring:
        virtualX_ = off;
        waitForAvatar(HandoverStage::Returning,
                      "Roaming avatar is taking too long; bringing it back anyway");
        break;
    case HandoverStage::Returning:
        if (travel(std::clamp(anchorX_, geometry.left(), geometry.right()), kReturningPace, dt)) {
            moveTo(HandoverStage::Idle);
        }
        break;
    }
    // Done after the switch, so it uses the position this update arrived at, even when the stage
    // has just changed.
    displayed_ = {std::clamp(virtualX_, geometry.left(), geometry.right()), geometry.groundY()};
    return stage_ != before;
}

std::optional<Entrance> AvatarHandover::entrance() const {
    if (stage_ == HandoverStage::Idle) {
        return std::nullopt;
    }
    const double tilt = stage_ == HandoverStage::Peeking ? peekTilt(side_) : 0;
    // The offset is a fraction of the sprite width, signed by direction: drawn at 0 with the real
    // position at -50 and a width of 200 gives -0.25.
    return Entrance{(virtualX_ - displayed_.x) / spriteWidth_, tilt};
}

bool AvatarHandover::facesOutward() const {
    return stage_ == HandoverStage::Clearing || stage_ == HandoverStage::Departing;
}

void AvatarHandover::moveTo(HandoverStage stage) {
    stage_ = stage;
    // Peeking and the avatar waits measure their time from here, so stage changes have to go
    // through this method.
    elapsed_ = 0;
}

bool AvatarHandover::travel(double x, double factor, double dt) {
    const double step = speed_ * factor * dt;
    // Snapping to the target within one step prevents overshooting and swinging around it.
    // Clearing at the default speed covers 120 * 2.4 = 288 px/s, or 4.8 px in a frame of 1/60 s.
    if (std::abs(x - virtualX_) <= step) {
        virtualX_ = x;
        return true;
    }
    virtualX_ += x > virtualX_ ? step : -step;
    return false;
}

void AvatarHandover::waitForAvatar(HandoverStage next, const char* tooLong) {
    // Without this limit, a swap that never reports back would hold the handover in its waiting
    // stage.
    if (elapsed_ >= kAvatarWaitSeconds) {
        log_.warn(tooLong);
        moveTo(next);
    }
}

} // namespace tiko::ui
