#pragma once

#include "base/clock.h"
#include "base/system_idle_source.h"
#include "ui/companion/behavior/movement_port.h"

#include <cstdint>
#include <optional>

namespace tiko::ui {

// Whether the user has been away long enough for the character to nap. Activity is a cursor
// move of more than 2 px, anything the page marks (reactions, drags, announcements) and, where
// the platform reports it, any input the system saw, so that a user who only types is not idle.
class IdleMonitor {
public:
    static constexpr double kDefaultIdleAfterSeconds = 600;
    // The system is asked at most this often; a second of slack does not matter against 600 s.
    static constexpr std::int64_t kSystemPollMs = 1000;

    explicit IdleMonitor(const Clock& clock, SystemIdleSource* system = nullptr,
                         double idleAfterSeconds = kDefaultIdleAfterSeconds);

    void observeCursor(Point point);
    void markActive();
    // Re-evaluates the idle state; true when it changed.
    bool update();
    bool isIdle() const { return idle_; }
    double idleForSeconds() const;

private:
    void pollSystem();

    const Clock* clock_;
    SystemIdleSource* system_;
    double idleAfterSeconds_;
    std::int64_t lastActivityAt_;
    std::optional<std::int64_t> lastSystemInputAt_;
    std::optional<std::int64_t> lastSystemPollAt_;
    std::optional<Point> lastCursor_;
    bool idle_ = false;
};

} // namespace tiko::ui
