/*
 * Keeps the reminder list in memory and moves due times on as the clock passes them. restore, load
 * or replaceAll fills the list; after that sleepMs tells how long to wait and takeDue collects
 * what has come due. Nothing is stored from here, so changed times have to be saved by the caller.
 */
#include "reminder_scheduler.h"

#include <algorithm>

namespace tiko::schedules {
namespace {

nlohmann::json enabledIds(const std::vector<Reminder>& list) {
    nlohmann::json ids = nlohmann::json::array();
    for (const auto& r : list) {
        if (r.enabled) {
            ids.push_back(r.id);
        }
    }
    return ids;
}

} // namespace

ReminderScheduler::ReminderScheduler(const Clock& clock, ui::PageLogSink& sink)
    : clock_(clock)
    , log_("REMINDER", sink) {}

void ReminderScheduler::restore(std::vector<Reminder> reminders) {
    const auto now = clock_.nowMs();
    for (auto& r : reminders) {
        if (r.nextTrigger <= now) {
            scheduleFromNow(r, now);
        }
    }
    // The list has to be in place first, because rescheduleBeyondInterval works on reminders_.
    reminders_ = std::move(reminders);
    rescheduleBeyondInterval();
    log_.info("Restored " + std::to_string(reminders_.size()) + " reminder(s)",
              enabledIds(reminders_));
}

void ReminderScheduler::load(std::vector<Reminder> reminders) {
    const auto now = clock_.nowMs();
    for (auto& r : reminders) {
        scheduleFromNow(r, now);
    }
    reminders_ = std::move(reminders);
    log_.info("Loaded " + std::to_string(reminders_.size()) + " reminder(s)");
}

void ReminderScheduler::replaceAll(std::vector<Reminder> reminders) {
    reminders_ = std::move(reminders);
}

bool ReminderScheduler::rescheduleBeyondInterval() {
    const auto now = clock_.nowMs();
    bool moved = false;
    for (auto& r : reminders_) {
        // Exactly one interval ahead is allowed, since that is where scheduleFromNow puts a
        // reminder. A 45-minute reminder due in 50 minutes is moved back to 45.
        if (r.nextTrigger - now > intervalMs(r)) {
            log_.info(r.title + " reminder was due more than one interval ahead; rescheduled");
            scheduleFromNow(r, now);
            moved = true;
        }
    }
    return moved;
}

std::vector<Reminder> ReminderScheduler::takeDue() {
    const auto now = clock_.nowMs();
    std::vector<Reminder> due;
    for (auto& r : reminders_) {
        if (r.nextTrigger > now) {
            continue;
        }
        // However often it fell due while nothing ran, it comes once and moves a full interval
        // on from now.
        markFired(r, now);
        // Disabled reminders have been moved on as well, so one that is enabled later does not
        // fire for a time long past. The returned copies already carry the new times.
        if (r.enabled) {
            log_.info(r.title + " reminder triggered");
            due.push_back(r);
        }
    }
    return due;
}

std::int64_t ReminderScheduler::sleepMs() const {
    const auto now = clock_.nowMs();
    std::int64_t best = kMaxSleepMs;
    for (const auto& r : reminders_) {
        if (r.enabled) {
            // An overdue reminder gives 0 rather than a negative wait; one due in 12,000 ms gives
            // 12,000, and one due in an hour leaves the cap of 30,000.
            best = std::min(best, std::max<std::int64_t>(0, r.nextTrigger - now));
        }
    }
    return best;
}

// Meant for the end of a pause. Applied at its start, a 10-minute shift would put a 45-minute
// reminder due in 40 minutes at 50, and rescheduleBeyondInterval would pull it back.
void ReminderScheduler::deferAll(std::int64_t ms) {
    for (auto& r : reminders_) {
        r.nextTrigger += ms;
    }
}

} // namespace tiko::schedules
