#pragma once

#include "ui/companion/behavior/animation_port.h"
#include "ui/companion/behavior/autonomous_behavior.h"
#include "ui/companion/behavior/behavior_conditions.h"
#include "ui/companion/behavior/idle_monitor.h"
#include "ui/companion/behavior/movement_port.h"
#include "ui/companion/behavior/sleep_controller.h"
#include "ui/shared/page/random_source.h"

#include <optional>
#include <string>
#include <vector>

namespace tiko::ui {

// Pointer gestures that answer with the first usable animation of a fixed list.
enum class Gesture { DoubleClick, HoverLinger, Pet, PokeBurst };

const std::vector<std::string>& gestureCandidates(Gesture gesture);
const std::vector<std::string>& clickCandidates();

// How the character answers the user's pointer: single clicks, gestures, and turning toward
// a nearby cursor. A reaction plays its clip once through and then "idle".
class UserReactions {
public:
    UserReactions(AutonomousBehavior& behavior, SleepController& sleep, IdleMonitor& idle,
                  MovementPort& movement, AnimationPort& animation, RandomSource& random,
                  const BehaviorConditions& conditions);

    // A single click: one of the click candidates the player has and that is not snoozed,
    // never the previous click's choice while another remains.
    void handleUserClick();
    void react(Gesture gesture);
    // The first of `names` the player has and that is not snoozed, else the last of them.
    void reactWithFallbacks(const std::vector<std::string>& names);
    // Marks the user active, wakes the character and, unless a monitor transition runs,
    // interrupts the behaviour and plays `name` once (REACTION) followed by "idle".
    bool playReaction(const std::string& name);
    // Turns a standing character toward the cursor's x.
    void lookAt(double cursorX);

    const std::optional<std::string>& lastClickPose() const { return lastClickPose_; }

private:
    bool usable(const std::string& name) const;
    // A moving pose is snoozed; a posing or airborne character is put back on the ground.
    void settleBeforeReaction();

    AutonomousBehavior* behavior_;
    SleepController* sleep_;
    IdleMonitor* idle_;
    MovementPort* movement_;
    AnimationPort* animation_;
    RandomSource* random_;
    const BehaviorConditions* conditions_;
    std::optional<std::string> lastClickPose_;
};

} // namespace tiko::ui
