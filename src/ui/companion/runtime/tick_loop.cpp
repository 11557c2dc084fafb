/*
 * Drives the subscribed listeners from requested frames, passing each the seconds since the last
 * step. The loop runs while it has listeners and is not paused. Each frame adds its capped time to
 * a running total, and listeners are called only once that total reaches the minimum for the frame
 * rate. During a step they can vote for a rest, which delays the next frame until it is over or
 * wake cuts it short.
 */
#include "tick_loop.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace tiko::ui {

TickLoop::TickLoop(FrameRequester& frames, const Clock& clock, PageLogSink& sink)
    : frames_(frames)
    , clock_(clock)
    , log_("APP", sink) {}

TickLoop::~TickLoop() {
    stop();
}

TickLoop::ListenerId TickLoop::subscribe(Listener listener) {
    const ListenerId id = nextId_++;
    listeners_.emplace(id, std::move(listener));
    start();
    return id;
}

void TickLoop::unsubscribe(ListenerId id) {
    listeners_.erase(id);
    if (listeners_.empty()) {
        stop();
    }
}

// Taking 0.9 of the nominal interval lets a slightly early frame through: 60 fps gives 0.015 s,
// which a 16 ms gap passes. From 240 up there is no minimum, and a non-finite value counts as 60.
void TickLoop::setMaxFps(double fps) {
    const double f = std::isfinite(fps) ? std::clamp(fps, 1.0, 240.0) : 60.0;
    minFrameSeconds_ = f >= 240 ? 0 : 0.9 / f;
}

void TickLoop::setPaused(bool paused) {
    paused_ = paused;
    if (paused) {
        stop();
    } else {
        start();
    }
}

// Counts only during a step, and the shortest wish wins: 0.4 and 0.1, if under the cap, give 0.1.
// The negated comparison also rejects NaN.
void TickLoop::restFor(double seconds) {
    if (!inFrame_ || !(seconds > 0)) {
        return;
    }
    const double rest = std::min(seconds, kMaxRestSeconds);
    restWish_ = restWish_ ? std::min(*restWish_, rest) : rest;
    ++restVotes_;
}

// The new request replaces the delayed one. grantedRest_ is kept, so the time already rested still
// counts in the next step.
void TickLoop::wake() {
    if (!running_ || restSeconds_ <= 0 || inFrame_) {
        return;
    }
    restSeconds_ = 0;
    frames_.requestFrame([this] { onFrame(); });
}

void TickLoop::start() {
    if (running_ || paused_ || listeners_.empty()) {
        return;
    }
    running_ = true;
    // A fresh timestamp: the time spent stopped is neither a stall nor a step.
    lastFrameMs_ = clock_.nowMs();
    accumulated_ = 0;
    restSeconds_ = 0;
    grantedRest_ = 0;
    frames_.requestFrame([this] { onFrame(); });
}

void TickLoop::stop() {
    if (!running_) {
        return;
    }
    running_ = false;
    restSeconds_ = 0;
    grantedRest_ = 0;
    frames_.cancelFrame();
}

void TickLoop::onFrame() {
    if (!running_) {
        return;
    }
    const std::int64_t now = clock_.nowMs();
    const std::int64_t gapMs = std::max<std::int64_t>(0, now - lastFrameMs_);
    lastFrameMs_ = now;
    if (gapMs >= kStallMs) {
        log_.warn("Animation loop stalled for " + std::to_string(gapMs) +
                  "ms; the webview is probably being throttled because the overlay is off-screen");
    }
    // A rest the loop was asked for is part of the step; only time beyond it is capped.
    accumulated_ += std::min(static_cast<double>(gapMs) / 1000.0, grantedRest_ + kMaxStepSeconds);
    restSeconds_ = 0;
    grantedRest_ = 0;
    restWish_.reset();
    restVotes_ = 0;
    std::size_t called = 0;
    inFrame_ = true;
    if (accumulated_ >= minFrameSeconds_) {
        const double step = accumulated_;
        accumulated_ = 0;
        std::vector<ListenerId> ids;
        ids.reserve(listeners_.size());
        for (const auto& entry : listeners_) {
            ids.push_back(entry.first);
        }
        for (const ListenerId id : ids) {
            // A listener may remove itself or another one, or pause the loop.
            const auto it = listeners_.find(id);
            if (it == listeners_.end()) {
                continue;
            }
            ++called;
            try {
                it->second(step);
            } catch (const std::exception& e) {
                log_.error("Tick listener threw", PageError{"Error", e.what()});
            } catch (...) {
                log_.error("Tick listener threw");
            }
        }
    }
    inFrame_ = false;
    if (running_) {
        // Resting takes at least as many votes as listeners called: two votes from three listeners
        // give 0, as does a frame too short for a step.
        restSeconds_ = called > 0 && restVotes_ >= called ? restWish_.value_or(0) : 0;
        grantedRest_ = restSeconds_;
        restWish_.reset();
        frames_.requestFrame([this] { onFrame(); }, restSeconds_);
    }
}

} // namespace tiko::ui
