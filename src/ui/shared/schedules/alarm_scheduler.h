#pragma once

#include "alarm.h"
#include "base/clock.h"
#include "clock_jump_watch.h"
#include "local_time.h"
#include "ui/shared/logger/page_logger.h"

#include <vector>

namespace tiko::schedules {

// Decides when an alarm's warning and the alarm itself are due, in local calendar time.
class AlarmScheduler {
public:
    static constexpr std::int64_t kMaxSleepMs = 30'000;
    static constexpr std::int64_t kGraceMs = 300'000; // an alarm may ring this late

    enum class Moment { Lead, Alarm };
    struct Due {
        Alarm alarm; // as it was when the moment was taken
        Moment moment;
    };

    AlarmScheduler(const Clock& clock, const MonotonicClock& steady, const LocalTimeZone& zone,
                   ui::PageLogSink& sink);

    // Keeps each alarm unless it is a daily one missed by more than the grace; those move on
    // to their next occurrence without ringing.
    void restore(std::vector<Alarm> alarms);
    // Once the wall clock was set by more than a minute either way, moves every enabled alarm
    // still ahead to the next occurrence of its time of day from now; those it passed are left
    // to takeDue and its grace. True when an alarm moved. Called before each takeDue.
    bool followClockJump();
    // The warnings and alarms due now, in list order; updates the list as they are taken.
    std::vector<Due> takeDue();
    // Time until the next warning or alarm of an enabled alarm, within [0, 30 000] ms.
    std::int64_t sleepMs() const;

    const std::vector<Alarm>& alarms() const { return alarms_; }

private:
    const Clock& clock_;
    const LocalTimeZone& zone_;
    ClockJumpWatch jumps_;
    ui::PageLogger log_;
    std::vector<Alarm> alarms_;
};

} // namespace tiko::schedules
