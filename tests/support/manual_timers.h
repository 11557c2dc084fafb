#pragma once

#include "ui/shared/page/timer_service.h"

#include <cstdint>
#include <functional>
#include <map>

namespace tiko::ui {

class ManualTimers final : public TimerService {
public:
    TimerId start(std::int64_t delayMs, std::function<void()> callback) override {
        const TimerId id = nextId_++;
        timers_.emplace(id, Timer{nowMs_ + (delayMs < 0 ? 0 : delayMs), std::move(callback)});
        return id;
    }
    void cancel(TimerId id) override { timers_.erase(id); }

    // Moves time on to `nowMs`, firing every timer that falls due, earliest first (timers
    // started by a callback fire too when they fall due within the step).
    void advanceTo(std::int64_t nowMs) {
        for (;;) {
            auto due = timers_.end();
            for (auto it = timers_.begin(); it != timers_.end(); ++it) {
                if (it->second.dueMs <= nowMs &&
                    (due == timers_.end() || it->second.dueMs < due->second.dueMs)) {
                    due = it;
                }
            }
            if (due == timers_.end()) {
                break;
            }
            nowMs_ = due->second.dueMs;
            auto callback = std::move(due->second.callback);
            timers_.erase(due);
            callback();
        }
        nowMs_ = nowMs;
    }
    std::int64_t nowMs() const { return nowMs_; }
    std::size_t pending() const { return timers_.size(); }

private:
    struct Timer {
        std::int64_t dueMs;
        std::function<void()> callback;
    };
    std::int64_t nowMs_ = 0;
    TimerId nextId_ = 1;
    std::map<TimerId, Timer> timers_;
};

} // namespace tiko::ui
