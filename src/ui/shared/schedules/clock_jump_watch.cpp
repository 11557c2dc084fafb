#include "clock_jump_watch.h"

namespace tiko::schedules {

ClockJumpWatch::ClockJumpWatch(const Clock& wall, const MonotonicClock& steady)
    : wall_(wall)
    , steady_(steady)
    , offsetMs_(wall.nowMs() - steady.elapsedMs()) {}

std::optional<std::int64_t> ClockJumpWatch::take() {
    const std::int64_t jump = wall_.nowMs() - steady_.elapsedMs() - offsetMs_;
    // Small steps add up: a clock slewed a few seconds at a time counts once it is a minute off.
    if (jump >= -kToleranceMs && jump <= kToleranceMs) {
        return std::nullopt;
    }
    offsetMs_ += jump;
    return jump;
}

} // namespace tiko::schedules
