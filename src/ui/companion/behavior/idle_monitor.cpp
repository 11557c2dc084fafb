/*
 * Combines cursor moves, explicit marks and the system's input report into one idle flag. Marks
 * and system input keep separate timestamps, and the later one counts. update() polls the system,
 * recomputes the flag and reports a flip, so isIdle() is only as fresh as the last update().
 */
#include "ui/companion/behavior/idle_monitor.h"

#include <algorithm>
#include <cmath>

namespace tiko::ui {

IdleMonitor::IdleMonitor(const Clock& clock, SystemIdleSource* system, double idleAfterSeconds)
    : clock_(&clock)
    , system_(system)
    , idleAfterSeconds_(idleAfterSeconds)
    , lastActivityAt_(clock.nowMs()) {}

void IdleMonitor::observeCursor(Point point) {
    // The first point only sets the reference. After that a move of (1, 1) sums to 2 and is
    // ignored, while (2, 1) counts.
    if (lastCursor_ &&
        std::abs(point.x - lastCursor_->x) + std::abs(point.y - lastCursor_->y) > 2) {
        markActive();
    }
    lastCursor_ = point;
}

void IdleMonitor::markActive() {
    lastActivityAt_ = clock_->nowMs();
}

void IdleMonitor::pollSystem() {
    if (!system_) {
        return;
    }
    const std::int64_t now = clock_->nowMs();
    // When the clock has stepped back, the poll runs at once instead of waiting for the clock to
    // pass the old time.
    if (lastSystemPollAt_ && now - *lastSystemPollAt_ < kSystemPollMs &&
        now >= *lastSystemPollAt_) {
        return;
    }
    lastSystemPollAt_ = now;
    const std::optional<std::int64_t> sinceInput = system_->millisecondsSinceLastInput();
    if (sinceInput && *sinceInput >= 0) {
        const std::int64_t at = now - *sinceInput;
        lastSystemInputAt_ = lastSystemInputAt_ ? std::max(*lastSystemInputAt_, at) : at;
    }
}

double IdleMonitor::idleForSeconds() const {
    std::int64_t last = lastActivityAt_;
    if (lastSystemInputAt_) {
        last = std::max(last, *lastSystemInputAt_);
    }
    return std::max<double>(0, static_cast<double>(clock_->nowMs() - last) / 1000.0);
}

bool IdleMonitor::update() {
    pollSystem();
    const bool idle = idleForSeconds() >= idleAfterSeconds_;
    const bool changed = idle != idle_;
    idle_ = idle;
    return changed;
}

} // namespace tiko::ui
