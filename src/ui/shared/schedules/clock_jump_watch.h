#pragma once

#include "base/clock.h"

#include <cstdint>
#include <optional>

namespace tiko::schedules {

// Tells when the wall clock was set (by the user, a time sync, or a wake from sleep, during
// which the monotonic clock stands still): by how much more or less the wall clock moved than
// the monotonic one since the last jump told.
class ClockJumpWatch {
public:
    static constexpr std::int64_t kToleranceMs = 60'000;

    ClockJumpWatch(const Clock& wall, const MonotonicClock& steady);

    // The wall clock's jump, positive forward, once it comes to more than a minute either way;
    // the jump is told once.
    std::optional<std::int64_t> take();

private:
    const Clock& wall_;
    const MonotonicClock& steady_;
    std::int64_t offsetMs_; // wall minus monotonic when last told
};

} // namespace tiko::schedules
