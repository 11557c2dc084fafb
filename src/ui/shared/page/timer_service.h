#pragma once

#include <cstdint>
#include <functional>

namespace tiko::ui {

// One-shot timers on the page's thread. The Qt views provide real ones; tests use ManualTimers
// (tests/support), which fire as the test moves time on.
class TimerService {
public:
    using TimerId = std::uint64_t;
    virtual ~TimerService() = default;
    virtual TimerId start(std::int64_t delayMs, std::function<void()> callback) = 0;
    virtual void cancel(TimerId id) = 0;
};

} // namespace tiko::ui
