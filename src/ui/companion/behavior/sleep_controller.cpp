/*
 * Turns changes reported by the idle monitor into naps and awakenings, with one sleeping flag that
 * makes repeated calls do nothing. Falling asleep interrupts the autonomous behaviour before the
 * sleep clip starts.
 */
#include "ui/companion/behavior/sleep_controller.h"

namespace tiko::ui {

SleepController::SleepController(IdleMonitor& idle, AutonomousBehavior& behavior,
                                 AnimationPort& animation, const BehaviorConditions& conditions,
                                 PageLogSink& sink)
    : idle_(&idle)
    , behavior_(&behavior)
    , animation_(&animation)
    , conditions_(&conditions)
    , log_("STATE", sink) {}

void SleepController::setSleepEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        wakeUp();
    }
}

void SleepController::checkSleep() {
    // The monitor is updated first, even while sleep is disabled, so a change in that time is used
    // up and enabling sleep later does not act on it.
    if (!idle_->update() || !enabled_) {
        return;
    }
    if (idle_->isIdle()) {
        fallAsleep();
    } else {
        wakeUp();
    }
}

bool SleepController::fallAsleep() {
    if (sleeping_ || conditions_->monitorTransitionActive() || conditions_->announcementShown()) {
        return false;
    }
    sleeping_ = true;
    behavior_->interrupt();
    log_.info("Companion is sleeping");
    animation_->play("sleep", PlayOptions::forced(NORMAL));
    return true;
}

bool SleepController::wakeUp() {
    if (!sleeping_) {
        return false;
    }
    sleeping_ = false;
    log_.info("Companion woke up");
    // The callback captures the port, not this controller, so only the port must still exist when
    // the clip ends.
    AnimationPort* animation = animation_;
    animation_->playOnce("wake", PlayOptions::forced(REACTION, [animation] {
                             animation->play("idle", PlayOptions::forced(AMBIENT));
                         }));
    return true;
}

} // namespace tiko::ui
