#pragma once

#include "base/clock.h"
#include "reminder.h"
#include "ui/shared/logger/page_logger.h"

#include <cstdint>
#include <vector>

namespace tiko::schedules {

// Decides when reminders come due, in absolute milliseconds (clock changes for daylight
// saving do not move a reminder). Holds the companion page's list in display order.
class ReminderScheduler {
public:
    static constexpr std::int64_t kMaxSleepMs = 30'000;

    ReminderScheduler(const Clock& clock, ui::PageLogSink& sink);

    // Keeps reminders still ahead; schedules every overdue one from now without announcing it,
    // and every one due further ahead than its interval (as rescheduleBeyondInterval).
    void restore(std::vector<Reminder> reminders);
    // Schedules every reminder from now.
    void load(std::vector<Reminder> reminders);
    // Takes the list as it is, schedules included.
    void replaceAll(std::vector<Reminder> reminders);
    // Schedules from now every reminder due further ahead than its interval: only a clock set
    // back leaves one there, which would otherwise stay silent for as long as the clock was set
    // back. True when any moved. Called before each takeDue.
    bool rescheduleBeyondInterval();
    // Marks every reminder due by now as fired (enabled or not) and returns the enabled ones.
    std::vector<Reminder> takeDue();
    // Time until the earliest enabled reminder, within [0, 30 000] ms.
    std::int64_t sleepMs() const;
    // Moves every reminder on by `ms` (the length of a pause).
    void deferAll(std::int64_t ms);

    const std::vector<Reminder>& reminders() const { return reminders_; }

private:
    const Clock& clock_;
    ui::PageLogger log_;
    std::vector<Reminder> reminders_;
};

} // namespace tiko::schedules
