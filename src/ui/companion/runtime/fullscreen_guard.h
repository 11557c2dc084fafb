#pragma once

#include "ui/shared/displays/desktop_geometry.h"
#include "ui/shared/logger/page_logger.h"
#include "ui/shared/page/host_commands.h"
#include "ui/shared/page/lifetime.h"
#include "ui/shared/page/timer_service.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tiko::ui {

// Watches for a window in front that fills a whole display (a game, a video, slides): asks the
// host every 5 s while watching, and says when the answer changes.
class FullscreenGuard {
public:
    static constexpr std::int64_t kPollMs = 5000;
    using Changed = std::function<void()>;

    FullscreenGuard(HostCommands& commands, TimerService& timers, PageLogger& log, Changed changed);
    ~FullscreenGuard();
    FullscreenGuard(const FullscreenGuard&) = delete;
    FullscreenGuard& operator=(const FullscreenGuard&) = delete;

    // Polls while on (asking at once); off forgets what it saw.
    void setWatching(bool on);
    bool watching() const { return watching_; }
    // The display filled by the window in front, in physical desktop pixels.
    const std::optional<Rect>& filledDisplay() const { return filled_; }

private:
    void poll();
    void schedule();
    void answer(Result<HostCommands::Json> result);
    void setFilled(std::optional<Rect> filled);

    HostCommands& commands_;
    TimerService& timers_;
    PageLogger& log_;
    Changed changed_;
    bool watching_ = false;
    bool inFlight_ = false;
    bool warned_ = false;
    std::optional<Rect> filled_;
    std::optional<TimerService::TimerId> timer_;
    Lifetime lifetime_;
};

// The host's answer to "get_fullscreen_display": the filled display, or none; an error for an
// answer of another shape.
Result<std::optional<Rect>> parseFullscreenAnswer(const HostCommands::Json& answer);

} // namespace tiko::ui
