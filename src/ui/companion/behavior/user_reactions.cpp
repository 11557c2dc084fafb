/*
 * Answers clicks and gestures by picking a clip, settling the character on the ground and playing
 * the clip through one shared path. Clicks draw at random and remember the last choice, while
 * gestures take the first usable name in list order. Both do nothing in reminders-only mode.
 */
#include "ui/companion/behavior/user_reactions.h"

#include <algorithm>

namespace tiko::ui {

const std::vector<std::string>& clickCandidates() {
    static const std::vector<std::string> names{"happy", "laugh", "wink", "celebrate"};
    return names;
}

// Order matters: earlier names win, and the last one is the fallback, chosen even while snoozed.
// PokeBurst leaves the switch and gets the poke list.
const std::vector<std::string>& gestureCandidates(Gesture gesture) {
    static const std::vector<std::string> doubleClick{"surprised", "dizzy", "jump"};
    static const std::vector<std::string> hover{"shy", "wink", "listening", "wave"};
    static const std::vector<std::string> pet{"laugh", "happy", "stretch"};
    static const std::vector<std::string> poke{"angry", "facepalm", "cry", "panic", "surprised"};
    switch (gesture) {
    case Gesture::DoubleClick:
        return doubleClick;
    case Gesture::HoverLinger:
        return hover;
    case Gesture::Pet:
        return pet;
    case Gesture::PokeBurst:
        break;
    }
    return poke;
}

UserReactions::UserReactions(AutonomousBehavior& behavior, SleepController& sleep,
                             IdleMonitor& idle, MovementPort& movement, AnimationPort& animation,
                             RandomSource& random, const BehaviorConditions& conditions)
    : behavior_(&behavior)
    , sleep_(&sleep)
    , idle_(&idle)
    , movement_(&movement)
    , animation_(&animation)
    , random_(&random)
    , conditions_(&conditions) {}

bool UserReactions::usable(const std::string& name) const {
    return animation_->has(name) && !behavior_->isSnoozed(name);
}

void UserReactions::settleBeforeReaction() {
    const std::optional<std::string> pose = behavior_->activePoseId();
    if (pose && behavior_->activeMotionKind() != MotionKind::Stationary) {
        behavior_->snoozePose(*pose);
    }
    const WalkArea area = movement_->area();
    const Point at = movement_->position();
    // Smaller y is higher. With groundY 800, y 799 still counts as standing and 798 as airborne,
    // so a difference of up to one pixel interrupts nothing by itself.
    const bool airborne = at.y < area.groundY - 1;
    if (pose || airborne) {
        behavior_->interrupt();
        movement_->setPosition({at.x, area.groundY}, MovementMode::Idle);
    }
}

void UserReactions::handleUserClick() {
    if (conditions_->remindersOnly()) {
        return;
    }
    std::vector<std::string> choices;
    for (const std::string& name : clickCandidates()) {
        if (usable(name)) {
            choices.push_back(name);
        }
    }
    // With a single usable clip the previous choice may repeat, since removing it would empty the
    // list and force the fallback below.
    if (choices.size() > 1 && lastClickPose_) {
        std::erase(choices, *lastClickPose_);
    }
    std::string choice;
    if (!choices.empty()) {
        // Scales the draw to an index: with 3 choices, 0.5 gives 1.5 and so index 1. The cap keeps
        // a draw of 1.0 from reading past the end.
        const auto i = std::min(
            choices.size() - 1,
            static_cast<std::size_t>(random_->next() * static_cast<double>(choices.size())));
        choice = choices[i];
    } else {
        choice = animation_->has("happy") ? "happy" : "idle";
    }
    // Stored before playing, so it counts as the previous choice even when a monitor transition
    // stops the reaction.
    lastClickPose_ = choice;
    settleBeforeReaction();
    playReaction(choice);
}

void UserReactions::react(Gesture gesture) {
    reactWithFallbacks(gestureCandidates(gesture));
}

void UserReactions::reactWithFallbacks(const std::vector<std::string>& names) {
    if (conditions_->remindersOnly() || names.empty()) {
        return;
    }
    const auto found = std::find_if(names.begin(), names.end(),
                                    [this](const std::string& n) { return usable(n); });
    const std::string choice = found != names.end() ? *found : names.back();
    settleBeforeReaction();
    playReaction(animation_->has(choice) ? choice : "happy");
}

bool UserReactions::playReaction(const std::string& name) {
    // Activity and waking come before the transition check, so input during a monitor transition
    // still ends a nap although no reaction plays. Waking starts a clip of its own, so it must
    // also precede the reaction's request.
    idle_->markActive();
    sleep_->wakeUp();
    if (conditions_->monitorTransitionActive()) {
        return false;
    }
    behavior_->interrupt();
    AnimationPort* animation = animation_;
    return animation_->playOnce(name, PlayOptions::ifAllowed(REACTION, [animation] {
                                          animation->play("idle", PlayOptions::forced(AMBIENT));
                                      }).restarting());
}

void UserReactions::lookAt(double cursorX) {
    if (conditions_->remindersOnly() || movement_->mode() != MovementMode::Idle) {
        return;
    }
    movement_->faceToward(cursorX);
}

} // namespace tiko::ui
