#pragma once

#include "announcement.h"
#include "local_time.h"
#include "ui/shared/database/database.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tiko::schedules {

// A time-of-day alarm; one row of "alarms".
struct Alarm {
    std::string id;
    std::string label = "Alarm";
    std::string message;
    bool enabled = true;
    int atMinutes = 0;
    bool repeatDaily = false;
    int leadMinutes = 5;
    std::optional<std::string> avatarId;
    std::int64_t nextTrigger = 0;
    bool leadDone = false;
    std::optional<std::int64_t> lastTriggered;
    std::optional<std::string> animation;
    bool operator==(const Alarm&) const = default;
};

// A new alarm at `nowMs`: an hour ahead, minute rounded up to a multiple of 5, scheduled.
// `random` is a whole number 0-999999.
Alarm makeNewAlarm(std::int64_t nowMs, std::int64_t random, const LocalTimeZone& zone);

// nextTrigger = next occurrence of atMinutes after now; the warning is pending again.
void reschedule(Alarm& alarm, std::int64_t nowMs, const LocalTimeZone& zone);

// nextTrigger - leadMinutes; none without a warning.
std::optional<std::int64_t> warningInstant(const Alarm& alarm);
// A warning is shown only while more than 20 seconds remain.
bool warningWorthShowing(const Alarm& alarm, std::int64_t nowMs);

Alarm alarmFromRow(const db::Row& row);
// The thirteen values of the save statement, in its column order.
db::Params alarmRowParams(const Alarm& alarm, std::int64_t sortOrder);

Announcement alarmWarningAnnouncement(const Alarm& alarm);
Announcement alarmAnnouncement(const Alarm& alarm, std::int64_t nowMs);

} // namespace tiko::schedules
