/*
 * Runs one-shot callbacks on QTimers owned by this object, with a map that holds each id only
 * while its timer is pending.
 */
#include "qt_timers.h"

#include <algorithm>

namespace tiko::ui {

TimerService::TimerId QtTimers::start(std::int64_t delayMs, std::function<void()> callback) {
    const TimerId id = nextId_++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, id, callback = std::move(callback)] {
        const auto it = timers_.find(id);
        if (it != timers_.end()) {
            // Deletion is deferred because this timer is still emitting; the entry goes first, so
            // cancelling this id from the callback does nothing.
            it->second->deleteLater();
            timers_.erase(it);
        }
        callback();
    });
    timers_[id] = timer;
    timer->start(int(std::max<std::int64_t>(0, delayMs)));
    return id;
}

void QtTimers::cancel(TimerId id) {
    const auto it = timers_.find(id);
    if (it != timers_.end()) {
        it->second->stop();
        it->second->deleteLater();
        timers_.erase(it);
    }
}

} // namespace tiko::ui
