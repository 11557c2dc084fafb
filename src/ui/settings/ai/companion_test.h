#pragma once

#include "host/events/event_bus.h"
#include "status_line.h"
#include "ui/shared/page/timer_service.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace tiko::ui::settings_ai {

// Asks the companion page for a live comment and waits for its answer: the first answer or
// the timeout ends the wait, and either way the timer and the listener go.
class CompanionTest {
public:
    static constexpr std::int64_t kTimeoutMs = 30'000;
    using Done = std::function<void(const StatusLine&)>;

    CompanionTest(host::EventBus& bus, TimerService& timers);
    ~CompanionTest();
    CompanionTest(const CompanionTest&) = delete;
    CompanionTest& operator=(const CompanionTest&) = delete;

    // A wait still running is dropped without being told.
    void start(Done done);
    bool waiting() const { return subscription_.has_value(); }

private:
    void finish(const StatusLine& outcome);
    void stop();

    host::EventBus& bus_;
    TimerService& timers_;
    Done done_;
    std::optional<host::EventBus::SubscriptionId> subscription_;
    std::optional<TimerService::TimerId> timer_;
};

} // namespace tiko::ui::settings_ai
