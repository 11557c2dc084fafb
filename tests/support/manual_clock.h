#pragma once

#include "base/clock.h"

#include <cstdint>

namespace tiko {

// A wall clock and the monotonic time under it, both moving only when told to. `set` and
// `advance` let time pass; `jump` sets the wall clock as a user or a time sync would.
class ManualClock final : public Clock, public MonotonicClock {
public:
    explicit ManualClock(std::int64_t startMs = 0)
        : now_(startMs) {}
    std::int64_t nowMs() const override { return now_; }
    std::int64_t elapsedMs() const override { return now_ - jumpedMs_; }
    void set(std::int64_t ms) { now_ = ms; }
    void advance(std::int64_t ms) { now_ += ms; }
    void jump(std::int64_t ms) {
        now_ += ms;
        jumpedMs_ += ms;
    }

private:
    std::int64_t now_;
    std::int64_t jumpedMs_ = 0;
};

} // namespace tiko
