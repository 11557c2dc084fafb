/*
 * Builds interval reminders, converts them to and from rows of their table, and turns a due one
 * into an announcement. Reading is tolerant: reminderFromRow clamps or fills in bad columns
 * instead of failing, while reminderRowParams writes the values back by position. scheduleFromNow
 * and markFired both set the next due time through intervalMs and differ only in whether
 * lastTriggered is cleared or set to now.
 */
#include "reminder.h"

#include "time_of_day.h"
#include "ui/shared/settings/js_values.h"

#include <algorithm>
#include <cmath>

namespace tiko::schedules {
namespace {

using values::isFiniteNumber;

// A missing column, a value that is no text and an empty text all count as nothing; textOr below
// keeps an empty text.
std::optional<std::string> nonEmptyText(const db::Row& row, const char* column) {
    const auto it = row.find(column);
    if (it != row.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) {
        return it->get<std::string>();
    }
    return std::nullopt;
}

std::string textOr(const db::Row& row, const char* column, const std::string& fallback) {
    const auto it = row.find(column);
    return it != row.end() && it->is_string() ? it->get<std::string>() : fallback;
}

} // namespace

std::vector<Reminder> builtInReminders() {
    auto make = [](const char* id, const char* title, const char* message, bool enabled,
                   double interval, const char* animation) {
        Reminder r;
        // Id and kind are the same text for a built-in, so these ids must stay among the kinds
        // reminderFromRow accepts, or a reload would turn the kind into "custom".
        r.id = id;
        r.kind = id;
        r.title = title;
        r.message = message;
        r.enabled = enabled;
        r.intervalMinutes = interval;
        r.animation = animation;
        r.bubbleSeconds = 8;
        return r;
    };
    std::vector<Reminder> list = {
        make("water", "Drink water", "Time to drink some water!", true, 45, "wave"),
        make("eyes", "Eye break", "Look 20 feet away for 20 seconds.", true, 20, "surprised"),
        make("stand", "Stand up", "Stand up and move around a little.", true, 60, "happy"),
        make("stretch", "Stretch", "Time for a stretch!", false, 90, "wave"),
    };
    // Index 0 is the water reminder; reordering the list means changing this index too.
    list[0].followUpAnimation = "drink";
    return list;
}

Reminder makeCustomReminder(std::int64_t nowMs, std::int64_t random) {
    Reminder r;
    // Two ids made in the same millisecond differ as long as their random numbers do; 999999
    // becomes "lflr".
    r.id = "custom-" + toBase36(nowMs) + "-" + toBase36(random);
    r.kind = "custom";
    r.title = "New reminder";
    r.message = "Time for a break.";
    r.enabled = true;
    r.intervalMinutes = 30;
    r.animation = "wave";
    r.bubbleSeconds = 8;
    r.lastTriggered = std::nullopt;
    r.nextTrigger = nowMs + 30 * 60'000;
    return r;
}

std::int64_t intervalMs(const Reminder& r) {
    return std::llround(r.intervalMinutes * 60'000.0);
}

void scheduleFromNow(Reminder& r, std::int64_t nowMs) {
    r.lastTriggered = std::nullopt;
    r.nextTrigger = nowMs + intervalMs(r);
}

void markFired(Reminder& r, std::int64_t nowMs) {
    r.lastTriggered = nowMs;
    r.nextTrigger = nowMs + intervalMs(r);
}

Reminder reminderFromRow(const db::Row& row) {
    Reminder r;
    r.id = textOr(row, "id", "");
    r.kind = textOr(row, "kind", "");
    static const char* const kinds[] = {"water", "eyes", "stand", "stretch", "focus", "custom"};
    if (std::find(std::begin(kinds), std::end(kinds), r.kind) == std::end(kinds)) {
        r.kind = "custom";
    }
    r.title = textOr(row, "title", "");
    r.message = textOr(row, "message", "");
    const auto& enabled = row.value("enabled", db::Row());
    // Only a numeric 0 switches the reminder off.
    r.enabled = !(enabled.is_number() && enabled.get<double>() == 0);
    const auto& interval = row.value("interval_minutes", db::Row());
    // The floor of 0.1 minutes, 6,000 ms, keeps the interval above zero, so markFired moves the
    // due time past now; with 0 the reminder would be due again at every check. A missing value
    // also takes the floor, not the 30 of a new Reminder.
    r.intervalMinutes =
        isFiniteNumber(interval) ? std::clamp(interval.get<double>(), 0.1, 1440.0) : 0.1;
    r.animation = nonEmptyText(row, "animation").value_or("happy");
    r.followUpAnimation = nonEmptyText(row, "follow_up_animation");
    r.sound = nonEmptyText(row, "sound");
    // An empty avatar_id stays an empty text, whereas an empty sound or follow-up animation
    // becomes nothing.
    const auto avatar = row.find("avatar_id");
    if (avatar != row.end() && avatar->is_string()) {
        r.avatarId = avatar->get<std::string>();
    }
    const auto& bubble = row.value("bubble_seconds", db::Row());
    r.bubbleSeconds = isFiniteNumber(bubble) ? std::clamp(bubble.get<double>(), 2.0, 120.0) : 2.0;
    const auto& last = row.value("last_triggered", db::Row());
    if (isFiniteNumber(last)) {
        r.lastTriggered = std::llround(last.get<double>());
    }
    const auto& next = row.value("next_trigger", db::Row());
    // 0 counts as overdue, so ReminderScheduler::restore schedules such a row from now.
    r.nextTrigger = isFiniteNumber(next) ? std::llround(next.get<double>()) : 0;
    return r;
}

db::Params reminderRowParams(const Reminder& r, std::int64_t sortOrder) {
    // Position alone ties each value to $1 to $14 in ReminderRepository::save; a new column has to
    // go in at the same place in both.
    return {r.id,
            r.kind,
            r.title,
            r.message,
            r.enabled ? 1 : 0,
            r.intervalMinutes,
            r.animation,
            db::textOrNull(r.followUpAnimation),
            db::textOrNull(r.avatarId),
            r.bubbleSeconds,
            db::textOrNull(r.sound),
            r.lastTriggered ? db::Value(*r.lastTriggered) : db::Value(nullptr),
            r.nextTrigger,
            sortOrder};
}

Announcement reminderAnnouncement(const Reminder& r, std::int64_t nowMs) {
    Announcement a;
    a.key = "reminder:" + r.id;
    a.title = r.title;
    a.message = r.message;
    a.animation = r.animation;
    a.followUpAnimation = r.followUpAnimation;
    a.bubbleSeconds = r.bubbleSeconds;
    a.sound = r.sound.value_or(kReminderChime);
    a.avatarId = r.avatarId;
    a.entrance = EntranceKind::InPlace;
    // Five minutes after nowMs.
    a.expiresAt = nowMs + 300'000;
    a.priority = priority::kReminder;
    return a;
}

} // namespace tiko::schedules
