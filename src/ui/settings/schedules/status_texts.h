#pragma once

#include "ui/shared/schedules/alarm.h"
#include "ui/shared/schedules/reminder.h"

#include <string>

namespace tiko::ui::schedule_editors {

// A number of minutes as the cards write it: 45 as "45", a fraction as its shortest decimal
// ("0.5").
std::string minutesText(double minutes);

// "Every 45 minutes", or "Paused" while the reminder is off.
std::string reminderStatus(const schedules::Reminder& reminder);

// "07:05 · daily" or "07:05 · once", or "Off".
std::string alarmStatus(const schedules::Alarm& alarm);

// An alarm's label as it is shown and said: trimmed, or "Alarm" when it is blank.
std::string alarmName(const std::string& label);

// What an alarm with an empty message says: "{label} — it's time.", the label trimmed, or
// "Alarm" when it is blank.
std::string alarmMessagePlaceholder(const std::string& label);

} // namespace tiko::ui::schedule_editors
