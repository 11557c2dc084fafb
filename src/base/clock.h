#pragma once

#include <chrono>
#include <cstdint>

namespace tiko {

// Wall-clock time as epoch milliseconds, injectable so that anything that depends on the
// time of day can be tested on a fixed or stepped clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowMs() const = 0;
};

class SystemClock final : public Clock {
public:
    std::int64_t nowMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
};

// Milliseconds from an arbitrary start that only ever move forward, whatever the wall clock is
// set to; compared with a Clock it tells when the wall clock was set.
class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual std::int64_t elapsedMs() const = 0;
};

class SteadyClock final : public MonotonicClock {
public:
    std::int64_t elapsedMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

} // namespace tiko
