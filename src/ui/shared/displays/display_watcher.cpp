/*
 * Polls the display manager with a timer that is set again after each check, and passes changed
 * lists to the handler. Checks may also be requested directly.
 */
#include "display_watcher.h"

namespace tiko::ui {

DisplayWatcher::DisplayWatcher(DisplayManager& displays, TimerService& timers, PageLogSink& sink,
                               ChangeHandler onChange)
    : displays_(displays)
    , timers_(timers)
    , log_("DISPLAY", sink)
    , onChange_(std::move(onChange)) {}

DisplayWatcher::~DisplayWatcher() {
    stop();
}

void DisplayWatcher::start() {
    if (running_) {
        return;
    }
    running_ = true;
    schedule();
}

void DisplayWatcher::stop() {
    running_ = false;
    if (timer_ != 0) {
        timers_.cancel(timer_);
        timer_ = 0;
    }
}

void DisplayWatcher::schedule() {
    timer_ = timers_.start(kIntervalMs, [this] {
        // Cleared first because this timer has fired. The handler may stop and restart the watcher
        // during the check; a non-zero id afterwards means a timer is already pending.
        timer_ = 0;
        checkNow();
        if (running_ && timer_ == 0) {
            schedule();
        }
    });
}

void DisplayWatcher::checkNow() {
    if (refreshing_) {
        return;
    }
    refreshing_ = true;
    const Result<bool> changed = displays_.refresh();
    // Cleared before the handler runs, so it may request another check.
    refreshing_ = false;
    if (!changed) {
        log_.error("Failed to read the display layout", changed.error());
        return;
    }
    if (changed.value()) {
        log_.info("Display configuration changed");
        if (onChange_) {
            onChange_(displays_.all());
        }
    }
}

} // namespace tiko::ui
