#pragma once

#include "ui/companion/behavior/animation_port.h"
#include "ui/companion/behavior/autonomous_behavior.h"
#include "ui/companion/behavior/behavior_conditions.h"
#include "ui/companion/behavior/idle_monitor.h"
#include "ui/shared/logger/page_logger.h"

namespace tiko::ui {

// Naps when the user has been away and wakes when they come back.
class SleepController {
public:
    SleepController(IdleMonitor& idle, AutonomousBehavior& behavior, AnimationPort& animation,
                    const BehaviorConditions& conditions, PageLogSink& sink);

    bool isSleeping() const { return sleeping_; }
    bool isSleepEnabled() const { return enabled_; }
    // Setting "behavior.sleepWhenIdle"; turning it off wakes a sleeping character.
    void setSleepEnabled(bool enabled);

    // Once per frame: re-evaluates the idle monitor; becoming idle falls asleep, becoming
    // active wakes up (only while sleep is enabled). A change that cannot be acted on (during
    // a monitor transition or an announcement) is used up, so the character naps only after
    // the user has been active again and then away for the whole idle time.
    void checkSleep();

    // Refused when already asleep, during a monitor transition or while an announcement shows.
    bool fallAsleep();
    // Only when asleep: "wake" once, then "idle".
    bool wakeUp();

private:
    IdleMonitor* idle_;
    AutonomousBehavior* behavior_;
    AnimationPort* animation_;
    const BehaviorConditions* conditions_;
    PageLogger log_;
    bool sleeping_ = false;
    bool enabled_ = true;
};

} // namespace tiko::ui
