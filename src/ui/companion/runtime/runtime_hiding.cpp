// What keeps the character off the screen besides the user's own step-out: the activity hide
// rules for the application in front, and a full-screen window on its display.
#include "companion_runtime.h"

namespace tiko::ui {

// A full-screen window on the character's display sends it away, and what it would present
// waits (alarms still ring) until the window goes.
void CompanionRuntime::onFullscreenChanged() {
    const std::optional<Rect>& filled = fullscreen_.filledDisplay();
    const bool here =
        filled && currentDisplay_.physicalBounds.contains(
                      {filled->x + filled->width / 2, filled->y + filled->height / 2});
    holds_.setFullscreen(here);
    director_.setHidden(resting_ || here);
    ports_.tickLoop.wake();
}

void CompanionRuntime::updateFullscreenWatch() {
    fullscreen_.setWatching(settingsReady_ && !disposed_ && hideDuringFullscreen_ && !resting_);
}

void CompanionRuntime::setActivityHideRules(const std::vector<std::string>& ruleIds) {
    holds_.setActivityRules(ruleIds);
    ports_.tickLoop.wake();
}

// Not while something else moves the character or it is in the user's hand: the holds are
// taken and let go of at the next frame where it is free.
void CompanionRuntime::syncAwayHolds() {
    const bool held =
        interaction_.isDragging() || movement_.getSnapshot().mode == MovementMode::Held;
    if (roamMode_ == RoamMode::RemindersOnly || sleep_.isSleeping() || director_.isPerforming() ||
        handover_.active() || monitors_.transitionActive() || stepOut_.isMoving() || held) {
        return;
    }
    if (holds_.sync()) {
        behavior_.interrupt();
    }
}

} // namespace tiko::ui
