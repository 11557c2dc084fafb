#pragma once

#include "announcement.h"
#include "ui/shared/database/database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tiko::schedules {

// An interval reminder; one row of "reminders".
struct Reminder {
    std::string id;
    std::string kind; // "water", "eyes", "stand", "stretch", "focus" or "custom"
    std::string title;
    std::string message;
    bool enabled = true;
    double intervalMinutes = 30;
    std::string animation;
    std::optional<std::string> followUpAnimation;
    std::optional<std::string> avatarId;
    double bubbleSeconds = 8;
    std::optional<std::string> sound;
    std::optional<std::int64_t> lastTriggered;
    std::int64_t nextTrigger = 0;
    bool operator==(const Reminder&) const = default;
};

// The four built-in reminders in seeding order, not yet scheduled.
std::vector<Reminder> builtInReminders();

// A new reminder of the user's at `nowMs`; `random` is a whole number 0-999999.
Reminder makeCustomReminder(std::int64_t nowMs, std::int64_t random);

// One interval in milliseconds, rounded to a whole millisecond.
std::int64_t intervalMs(const Reminder& r);
// lastTriggered none, next due one interval from now.
void scheduleFromNow(Reminder& r, std::int64_t nowMs);
// lastTriggered now, next due one interval from now.
void markFired(Reminder& r, std::int64_t nowMs);

// Reads a row, repairing out-of-range or missing values.
Reminder reminderFromRow(const db::Row& row);
// The fourteen values of the save statement, in its column order.
db::Params reminderRowParams(const Reminder& r, std::int64_t sortOrder);

Announcement reminderAnnouncement(const Reminder& r, std::int64_t nowMs);

} // namespace tiko::schedules
