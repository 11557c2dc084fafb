#pragma once

#include "tick_loop.h"
#include "ui/shared/page/timer_service.h"

#include <utility>

namespace tiko::ui {

// Timers whose callbacks may change the picture (an announcement queued by a schedule check):
// each one ends a rest of the frame loop once it has run.
class WakingTimers final : public TimerService {
public:
    WakingTimers(TimerService& timers, TickLoop& loop)
        : timers_(&timers)
        , loop_(&loop) {}

    TimerId start(std::int64_t delayMs, std::function<void()> callback) override {
        return timers_->start(delayMs, [loop = loop_, callback = std::move(callback)] {
            callback();
            loop->wake();
        });
    }
    void cancel(TimerId id) override { timers_->cancel(id); }

private:
    TimerService* timers_;
    TickLoop* loop_;
};

} // namespace tiko::ui
