/*
 * Holds the alarm list in memory and decides from the wall clock what is due. After restore, a
 * caller repeats followClockJump, takeDue and sleepMs, in that order, so a changed clock is
 * handled before anything is taken. takeDue alters the alarms it passes, and alarms() exposes the
 * result.
 */
#include "alarm_scheduler.h"

#include "time_of_day.h"
#include "ui/shared/settings/js_values.h"

#include <algorithm>
#include <cstdlib>

namespace tiko::schedules {
namespace {

std::string quoted(const Alarm& a) {
    return "\"" + a.label + "\"";
}

std::string roundedMinutes(std::int64_t ms) {
    return std::to_string(
        static_cast<std::int64_t>(values::roundHalfUp(static_cast<double>(ms) / 60'000)));
}

} // namespace

AlarmScheduler::AlarmScheduler(const Clock& clock, const MonotonicClock& steady,
                               const LocalTimeZone& zone, ui::PageLogSink& sink)
    : clock_(clock)
    , zone_(zone)
    , jumps_(clock, steady)
    , log_("REMINDER", sink) {}

void AlarmScheduler::restore(std::vector<Alarm> alarms) {
    const auto now = clock_.nowMs();
    nlohmann::json enabledIds = nlohmann::json::array();
    for (auto& a : alarms) {
        // Only a daily alarm more than the grace late is moved on here. A single one is kept
        // however late, so that takeDue can log it and switch it off.
        const bool keep = a.nextTrigger > now || !a.repeatDaily || now - a.nextTrigger <= kGraceMs;
        if (!keep) {
            log_.info("Alarm " + quoted(a) + " was missed while the app was closed; moving it on");
            reschedule(a, now, zone_);
        }
        if (a.enabled) {
            enabledIds.push_back(a.id);
        }
    }
    alarms_ = std::move(alarms);
    log_.info("Restored " + std::to_string(alarms_.size()) + " alarm(s)", enabledIds);
}

bool AlarmScheduler::followClockJump() {
    const auto jump = jumps_.take();
    if (!jump) {
        return false;
    }
    log_.info("The clock jumped " + roundedMinutes(std::llabs(*jump)) + " min " +
              (*jump > 0 ? "forward" : "back") + "; alarms follow the local time");
    const auto now = clock_.nowMs();
    bool moved = false;
    for (auto& a : alarms_) {
        // An alarm already passed is left alone, as rescheduling would lose its ring. One whose
        // target is unchanged is skipped too, since reschedule would clear leadDone and repeat its
        // warning. Example: with the clock set back from 09:00 to 07:00, an 08:00 alarm moves from
        // tomorrow to today.
        if (!a.enabled || a.nextTrigger <= now ||
            a.nextTrigger == nextOccurrence(a.atMinutes, now, zone_)) {
            continue;
        }
        reschedule(a, now, zone_);
        moved = true;
    }
    return moved;
}

std::vector<AlarmScheduler::Due> AlarmScheduler::takeDue() {
    const auto now = clock_.nowMs();
    std::vector<Due> due;
    for (auto& a : alarms_) {
        if (!a.enabled) {
            continue;
        }
        const auto warning = warningInstant(a);
        if (warning && !a.leadDone && now >= *warning) {
            if (warningWorthShowing(a, now)) {
                log_.info("Alarm " + quoted(a) + " is " + std::to_string(a.leadMinutes) +
                          " minute(s) away");
                // The alarm is copied before the changes below, so the caller sees leadDone still
                // false.
                due.push_back({a, Moment::Lead});
            }
            // Set even when the warning was too late to show; otherwise sleepMs would keep
            // returning 0 until the alarm.
            a.leadDone = true;
        }
        if (now < a.nextTrigger) {
            continue;
        }
        const std::int64_t late = now - a.nextTrigger;
        // Exactly 300 000 ms late still rings; one more millisecond and it is skipped.
        if (late <= kGraceMs) {
            log_.info("Alarm " + quoted(a) + " is due");
            due.push_back({a, Moment::Alarm});
        } else {
            log_.warn("Alarm " + quoted(a) + " was " + roundedMinutes(late) +
                      " min late; skipping it");
        }
        // A skipped alarm is marked and moved on like one that rang, so neither comes up again at
        // the next call.
        a.lastTriggered = now;
        if (a.repeatDaily) {
            reschedule(a, now, zone_);
        } else {
            a.enabled = false;
        }
    }
    return due;
}

std::int64_t AlarmScheduler::sleepMs() const {
    const auto now = clock_.nowMs();
    bool any = false;
    std::int64_t earliest = 0;
    for (const auto& a : alarms_) {
        if (!a.enabled) {
            continue;
        }
        std::int64_t next = a.nextTrigger;
        if (const auto w = warningInstant(a); w && !a.leadDone) {
            next = std::min(next, *w);
        }
        // The flag marks the first candidate, because an earliest of 0 could be a real trigger
        // value.
        earliest = any ? std::min(earliest, next) : next;
        any = true;
    }
    if (!any) {
        return kMaxSleepMs;
    }
    // An overdue alarm gives 0 and one ten minutes away gives 30 000, so long waits are split into
    // short ones.
    return std::clamp<std::int64_t>(earliest - now, 0, kMaxSleepMs);
}

} // namespace tiko::schedules
