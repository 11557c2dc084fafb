/*
 * Builds the short texts that describe reminders and alarms from their stored fields, with the
 * placeholder message reusing the name rule so both fall back to "Alarm" alike.
 */
#include "status_texts.h"

#include "ui/shared/schedules/time_of_day.h"
#include "ui/shared/settings/js_values.h"

#include <array>
#include <charconv>
#include <cmath>

namespace tiko::ui::schedule_editors {

std::string minutesText(double minutes) {
    // The size bound keeps the cast within long long and sends infinity to the branch below; NaN
    // goes there too, since it equals nothing.
    if (minutes == std::floor(minutes) && std::abs(minutes) < 1e15) {
        return std::to_string(static_cast<long long>(minutes));
    }
    std::array<char, 32> buffer{};
    // Without a precision, to_chars writes the shortest digits that read back as the same double;
    // it adds no terminator, so written.ptr marks the end.
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), minutes);
    return std::string(buffer.data(), written.ptr);
}

std::string reminderStatus(const schedules::Reminder& reminder) {
    if (!reminder.enabled) {
        return "Paused";
    }
    return "Every " + minutesText(reminder.intervalMinutes) + " minutes";
}

std::string alarmStatus(const schedules::Alarm& alarm) {
    if (!alarm.enabled) {
        return "Off";
    }
    // U+00B7 middle dot between the time and how often it rings.
    return schedules::formatTimeOfDay(alarm.atMinutes) +
           (alarm.repeatDaily ? " \xC2\xB7 daily" : " \xC2\xB7 once");
}

std::string alarmName(const std::string& label) {
    std::string shown = values::trim(label);
    return shown.empty() ? "Alarm" : shown;
}

std::string alarmMessagePlaceholder(const std::string& label) {
    return alarmName(label) + " \xE2\x80\x94 it's time.";
}

} // namespace tiko::ui::schedule_editors
