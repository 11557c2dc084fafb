#pragma once

#include "ui/companion/behavior/animation_port.h"
#include "ui/shared/schedules/announcement.h"

#include <functional>

namespace tiko::ui {

// What the director needs from the companion runtime.
struct ReminderHooks {
    // The character's animation player.
    AnimationPort& player;
    // True while the character cannot take an announcement now (a monitor transition, an
    // avatar handover, the away cycle moving, dragged or held...); the queue waits.
    std::function<bool()> isBusy;
    // Brings the character on stage for the announcement; true when it can start at once.
    std::function<bool(const schedules::Announcement&)> prepareForReminder;
    // Asked each frame while a prepared announcement waits.
    std::function<bool()> isReadyForReminder;
    // After a performance ends or a prepared announcement is dropped.
    std::function<void()> finishReminder;
    // An alarm came due while the companion is hidden: it is shown outside the companion (a
    // desktop notification) instead of being acted out. May be left empty.
    std::function<void(const schedules::Announcement&)> notifyWhileHidden = {};
};

} // namespace tiko::ui
