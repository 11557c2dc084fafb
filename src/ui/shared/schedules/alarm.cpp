/*
 * Builds alarms, converts them to and from database rows, and words what the companion announces
 * for them. A row is read leniently: a value of the wrong type falls back to a default instead of
 * failing the load. The trigger instant is derived from the time of day by reschedule, which also
 * rearms the warning, so the two stay in step. The functions take the current time as an argument
 * and keep no state.
 */
#include "alarm.h"

#include "time_of_day.h"
#include "ui/shared/settings/js_values.h"

#include <algorithm>
#include <cmath>

namespace tiko::schedules {
namespace {

using values::isFiniteNumber;

// A missing or null column takes the fallback; otherwise only a numeric 0 reads as false, so text
// counts as true.
bool truthy(const db::Row& row, const char* column, bool fallback) {
    const auto it = row.find(column);
    if (it == row.end() || it->is_null()) {
        return fallback;
    }
    return !(it->is_number() && it->get<double>() == 0);
}

std::string shownLabel(const Alarm& a) {
    auto label = values::trim(a.label);
    return label.empty() ? "Alarm" : label;
}

} // namespace

Alarm makeNewAlarm(std::int64_t nowMs, std::int64_t random, const LocalTimeZone& zone) {
    const LocalDateTime inAnHour = toLocal(nowMs + 3'600'000, zone);
    // Adding 4 before the whole division rounds up but leaves multiples of 5 alone: 52 gives 55,
    // 55 stays 55.
    const int roundedMinute = (inAnHour.minute + 4) / 5 * 5; // 56-59 give 60: the next hour
    Alarm a;
    a.id = "alarm-" + toBase36(nowMs) + "-" + toBase36(random);
    a.label = "Alarm";
    // An hour of 23 with the minute rounded to 60 gives 1440, one past the day's last minute, so
    // the sum must be normalized.
    a.atMinutes = normalizeMinutes(inAnHour.hour * 60 + roundedMinute);
    reschedule(a, nowMs, zone);
    return a;
}

void reschedule(Alarm& alarm, std::int64_t nowMs, const LocalTimeZone& zone) {
    alarm.nextTrigger = nextOccurrence(alarm.atMinutes, nowMs, zone);
    alarm.leadDone = false;
}

std::optional<std::int64_t> warningInstant(const Alarm& alarm) {
    if (alarm.leadMinutes <= 0) {
        return std::nullopt;
    }
    // The product is taken in 64 bits: 5 minutes before the trigger is 300 000 ms earlier.
    return alarm.nextTrigger - static_cast<std::int64_t>(alarm.leadMinutes) * 60'000;
}

// Exactly 20 seconds left is already too late, and a trigger in the past gives a negative
// difference, so it fails as well.
bool warningWorthShowing(const Alarm& alarm, std::int64_t nowMs) {
    return alarm.nextTrigger - nowMs > 20'000;
}

Alarm alarmFromRow(const db::Row& row) {
    Alarm a;
    a.id = row.value("id", db::Row()).is_string() ? row["id"].get<std::string>() : "";
    const auto& at = row.value("at_minutes", db::Row());
    // An absent or non-numeric time is passed on as NaN, which leaves the choice of a default to
    // normalizeMinutes.
    a.atMinutes = normalizeMinutes(isFiniteNumber(at) ? at.get<double>() : NAN);
    const auto& label = row.value("label", db::Row());
    a.label = label.is_string() && !label.get_ref<const std::string&>().empty()
                  ? label.get<std::string>()
                  : "Alarm";
    const auto& message = row.value("message", db::Row());
    a.message = message.is_string() ? message.get<std::string>() : "";
    a.enabled = truthy(row, "enabled", true);
    a.repeatDaily = truthy(row, "repeat_daily", false);
    a.leadDone = truthy(row, "lead_done", false);
    const auto& lead = row.value("lead_minutes", db::Row());
    // Clamping happens on the double, before the cast, so a huge stored value can't overflow int:
    // 1000 becomes 720 and -3 becomes 0, which means no warning.
    a.leadMinutes =
        isFiniteNumber(lead)
            ? static_cast<int>(std::clamp(values::roundHalfUp(lead.get<double>()), 0.0, 720.0))
            : 0;
    const auto& next = row.value("next_trigger", db::Row());
    // A fallback of 0 lies far in the past, so the scheduler moves a daily alarm on and skips a
    // single one as too late.
    a.nextTrigger = isFiniteNumber(next) ? std::llround(next.get<double>()) : 0;
    const auto& avatar = row.value("avatar_id", db::Row());
    if (avatar.is_string()) {
        a.avatarId = avatar.get<std::string>();
    }
    const auto& last = row.value("last_triggered", db::Row());
    if (isFiniteNumber(last)) {
        a.lastTriggered = std::llround(last.get<double>());
    }
    const auto& animation = row.value("animation", db::Row());
    if (animation.is_string()) {
        a.animation = animation.get<std::string>();
    }
    return a;
}

// Binding is by position, so a new column needs the same place here and in the SQL of
// AlarmRepository::save. Flags are written as 1 or 0, the form truthy reads back.
db::Params alarmRowParams(const Alarm& a, std::int64_t sortOrder) {
    return {a.id,
            a.label,
            a.message,
            a.enabled ? 1 : 0,
            normalizeMinutes(a.atMinutes),
            a.repeatDaily ? 1 : 0,
            a.leadMinutes,
            db::textOrNull(a.avatarId),
            a.nextTrigger,
            a.leadDone ? 1 : 0,
            a.lastTriggered ? db::Value(*a.lastTriggered) : db::Value(nullptr),
            db::textOrNull(a.animation),
            sortOrder};
}

Announcement alarmWarningAnnouncement(const Alarm& alarm) {
    const std::string label = shownLabel(alarm);
    const int n = std::max(1, alarm.leadMinutes);
    Announcement a;
    // The suffix keeps this key apart from the alarm's own, so the two announcements of one alarm
    // stay distinct.
    a.key = "alarm:" + alarm.id + ":lead";
    a.title = label + " (in " + std::to_string(n) + " min)";
    a.message = label + " in " + std::to_string(n) + (n == 1 ? " minute." : " minutes.");
    a.animation = "wave";
    a.bubbleSeconds = 8;
    a.sound = kAlarmAlert;
    a.avatarId = alarm.avatarId;
    a.entrance = EntranceKind::FromEdge;
    // The warning lapses at the moment the alarm itself falls due.
    a.expiresAt = alarm.nextTrigger;
    a.priority = priority::kAlarm;
    return a;
}

Announcement alarmAnnouncement(const Alarm& alarm, std::int64_t nowMs) {
    const std::string label = shownLabel(alarm);
    Announcement a;
    a.key = "alarm:" + alarm.id;
    a.title = label;
    a.message = values::trim(alarm.message);
    if (a.message.empty()) {
        a.message = label + " \xE2\x80\x94 it's time.";
    }
    a.animation = alarm.animation ? values::trim(*alarm.animation) : "";
    if (a.animation.empty()) {
        a.animation = "surprised";
    }
    a.bubbleSeconds = 10;
    a.sound = kAlarmAlert;
    a.avatarId = alarm.avatarId;
    a.entrance = EntranceKind::FromEdge;
    // Five minutes counted from now, not from the trigger, so an alarm taken late still gets its
    // full time.
    a.expiresAt = nowMs + 300'000;
    a.priority = priority::kAlarm;
    return a;
}

} // namespace tiko::schedules
