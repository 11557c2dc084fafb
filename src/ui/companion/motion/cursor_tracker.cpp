/*
 * Polls the cursor through one timer at a time: each timer reads, hands the point on and then
 * starts the next. The handler may call start(), stop() or setMode() during a read, and timer_ and
 * reading_ keep that from leaving two chains running.
 */
#include "cursor_tracker.h"

namespace tiko::ui {

std::int64_t CursorTracker::intervalMs(CursorMode mode) {
    switch (mode) {
    case CursorMode::Far:
        return 120;
    case CursorMode::Near:
        return 33;
    case CursorMode::Drag:
        return 16;
    }
    return 120;
}

CursorTracker::CursorTracker(CursorSource& source, ToLogical toLogical, TimerService& timers,
                             PageLogSink& sink, PointHandler onPoint)
    : source_(source)
    , toLogical_(std::move(toLogical))
    , timers_(timers)
    , log_("MOVE", sink)
    , onPoint_(std::move(onPoint)) {}

CursorTracker::~CursorTracker() {
    stop();
}

void CursorTracker::start() {
    if (running_) {
        return;
    }
    running_ = true;
    schedule(0);
}

void CursorTracker::stop() {
    running_ = false;
    if (timer_ != 0) {
        timers_.cancel(timer_);
        timer_ = 0;
    }
}

void CursorTracker::setMode(CursorMode mode) {
    if (mode == mode_) {
        return;
    }
    mode_ = mode;
    // During a read the next one is scheduled afterwards with the new mode anyway.
    if (running_ && !reading_) {
        // The pending timer still has the old delay, up to 120 ms when leaving Far, so it is
        // replaced.
        timers_.cancel(timer_);
        schedule(intervalMs(mode_));
    }
}

void CursorTracker::schedule(std::int64_t delayMs) {
    timer_ = timers_.start(delayMs, [this] {
        // This timer has fired, so stop() must not cancel its id.
        timer_ = 0;
        read();
        // A handler that stopped and restarted the tracker has already set a timer; another would
        // double the polling.
        if (running_ && timer_ == 0) {
            schedule(intervalMs(mode_));
        }
    });
}

void CursorTracker::read() {
    reading_ = true;
    const Result<Point> physical = source_.cursorPosition();
    if (!physical) {
        // Only the first failure in a row is logged.
        if (failures_++ == 0) {
            log_.warn("Could not read the cursor position", physical.error());
        }
    } else {
        failures_ = 0;
        if (onPoint_) {
            onPoint_(toLogical_ ? toLogical_(physical.value()) : physical.value());
        }
    }
    reading_ = false;
}

} // namespace tiko::ui
