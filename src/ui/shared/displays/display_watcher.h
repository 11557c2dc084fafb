#pragma once

#include "display_manager.h"
#include "ui/shared/page/timer_service.h"
#include "ui/shared/logger/page_logger.h"

#include <functional>

namespace tiko::ui {

// Refreshes the display list every 3 s and tells the runtime when it changed.
class DisplayWatcher {
public:
    static constexpr std::int64_t kIntervalMs = 3000;
    using ChangeHandler = std::function<void(const std::vector<DisplayInfo>&)>;

    DisplayWatcher(DisplayManager& displays, TimerService& timers, PageLogSink& sink,
                   ChangeHandler onChange);
    ~DisplayWatcher();
    DisplayWatcher(const DisplayWatcher&) = delete;
    DisplayWatcher& operator=(const DisplayWatcher&) = delete;

    void start();
    void stop();
    // Refreshes now (the platform's screen signals call this); skipped while one runs.
    void checkNow();
    bool running() const { return running_; }

private:
    void schedule();

    DisplayManager& displays_;
    TimerService& timers_;
    PageLogger log_;
    ChangeHandler onChange_;
    bool running_ = false;
    bool refreshing_ = false;
    TimerService::TimerId timer_ = 0;
};

} // namespace tiko::ui
