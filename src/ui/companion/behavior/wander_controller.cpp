/*
 * Alternates random pauses with walks: frames count the pause down, its end picks a target and
 * starts the movement, and the movement's callback draws the next pause. The countdown stands
 * still during a walk, so only that callback or interrupt() gets it going again.
 */
#include "ui/companion/behavior/wander_controller.h"

#include <cmath>

namespace tiko::ui {

WanderController::WanderController(MovementPort& movement, AnimationPort& animation,
                                   RandomSource& random, PageLogSink& sink, BehaviorTiming timing)
    : movement_(&movement)
    , animation_(&animation)
    , random_(&random)
    , log_("STATE", sink)
    , timing_(timing)
    , pauseRemaining_(0)
    , self_(std::make_shared<WanderController*>(this)) {
    pauseRemaining_ = drawPause();
}

double WanderController::drawPause() {
    return timing_.minPause + (timing_.maxPause - timing_.minPause) * random_->next();
}

void WanderController::update(double dt) {
    if (walking_) {
        return;
    }
    pauseRemaining_ -= dt;
    if (pauseRemaining_ > 0) {
        return;
    }
    startWalk();
}

void WanderController::startWalk() {
    const WalkArea area = movement_->area();
    const double x = movement_->position().x;
    if (area.maxX - area.minX < timing_.minDistance) {
        pauseRemaining_ = drawPause();
        return;
    }
    std::optional<double> target;
    for (int attempt = 0; attempt < 8 && !target; ++attempt) {
        const double candidate = std::round(area.minX + (area.maxX - area.minX) * random_->next());
        if (std::abs(candidate - x) >= timing_.minDistance) {
            target = candidate;
        }
    }
    if (!target) {
        // Eight draws landed too close, so the farther end is used: between 0 and 1000, a
        // character at 700 goes to 0. A tie goes to maxX.
        target = (x - area.minX) > (area.maxX - x) ? area.minX : area.maxX;
    }
    animation_->play("walk", PlayOptions::ifAllowed(NORMAL));
    // Flag and serial are set before walkTo(), so a callback made during that call is already
    // accepted as this walk's end.
    walking_ = true;
    const std::uint64_t walk = ++walkSerial_;
    log_.debug("IDLE -> WALKING (target x=" + std::to_string(static_cast<long long>(*target)) +
               ")");
    std::weak_ptr<WanderController*> weak = self_;
    movement_->walkTo(*target, [weak, walk](WalkOutcome end) {
        if (auto self = weak.lock()) {
            (*self)->onWalkEnd(walk, end);
        }
    });
}

void WanderController::onWalkEnd(std::uint64_t walk, WalkOutcome end) {
    // Drops the end of an interrupted or older walk, such as walk 3 reporting while walk 4 runs,
    // which would otherwise mark the newer walk as finished.
    if (walk != walkSerial_ || !walking_) {
        return;
    }
    walking_ = false;
    pauseRemaining_ = drawPause();
    log_.debug(std::string("WALKING -> IDLE (") +
               (end == WalkOutcome::Arrived ? "arrived" : "cancelled") + ")");
    // A cancelled walk leaves the animation alone, so it does not force "idle" over a clip started
    // by whatever cancelled it.
    if (end == WalkOutcome::Arrived) {
        animation_->play("idle", PlayOptions::forced(AMBIENT));
    }
}

void WanderController::interrupt() {
    if (walking_) {
        movement_->stop();
        walking_ = false;
    }
    pauseRemaining_ = drawPause();
}

} // namespace tiko::ui
