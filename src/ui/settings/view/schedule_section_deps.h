#pragma once

#include "base/clock.h"
#include "ui/settings/schedules/schedule_lists.h"
#include "ui/shared/characters/avatar_registry.h"
#include "ui/shared/page/random_source.h"
#include "ui/shared/page/timer_service.h"
#include "ui/shared/schedules/alarm_repository.h"
#include "ui/shared/schedules/local_time.h"
#include "ui/shared/schedules/reminder_repository.h"

#include <functional>
#include <string>
#include <vector>

namespace tiko::ui::settings_view {

// What the Reminders and Alarms sections need to make their editors each time they are shown.
// The avatars and the avatar on the desktop are asked for then, not when the page is built.
struct ScheduleSectionDeps {
    schedule_editors::ScheduleLists& lists;
    schedules::ReminderRepository& reminders;
    schedules::AlarmRepository& alarms;
    const Clock& clock;
    TimerService& timers;
    const schedules::LocalTimeZone& zone;
    RandomSource& random;
    std::function<std::vector<AvatarListEntry>()> avatars;
    std::function<std::string()> onScreenAvatarId;
};

} // namespace tiko::ui::settings_view
