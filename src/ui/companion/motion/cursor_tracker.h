#pragma once

#include "base/result.h"
#include "ui/shared/displays/desktop_geometry.h"
#include "ui/shared/page/timer_service.h"
#include "ui/shared/logger/page_logger.h"

#include <functional>

namespace tiko::ui {

// The host's cursor query. The runtime implements it over the platform's cursor.
class CursorSource {
public:
    virtual ~CursorSource() = default;
    virtual Result<Point> cursorPosition() = 0; // physical pixels
};

enum class CursorMode { Far, Near, Drag };

// Polls the cursor with a chain of one-shot timers (reads never overlap), faster the closer
// the pointer is to the character: far 120 ms, near 33 ms, dragging 16 ms.
class CursorTracker {
public:
    using PointHandler = std::function<void(Point)>;
    using ToLogical = std::function<Point(Point)>;

    static std::int64_t intervalMs(CursorMode mode);

    CursorTracker(CursorSource& source, ToLogical toLogical, TimerService& timers,
                  PageLogSink& sink, PointHandler onPoint);
    ~CursorTracker();
    CursorTracker(const CursorTracker&) = delete;
    CursorTracker& operator=(const CursorTracker&) = delete;

    // Reads at once, then keeps polling.
    void start();
    void stop();
    // A faster or slower mode takes effect at once rather than after the pending read.
    void setMode(CursorMode mode);
    CursorMode mode() const { return mode_; }
    bool running() const { return running_; }
    int consecutiveFailures() const { return failures_; }

private:
    void schedule(std::int64_t delayMs);
    void read();

    CursorSource& source_;
    ToLogical toLogical_;
    TimerService& timers_;
    PageLogger log_;
    PointHandler onPoint_;
    CursorMode mode_ = CursorMode::Far;
    bool running_ = false;
    bool reading_ = false;
    int failures_ = 0;
    TimerService::TimerId timer_ = 0;
};

} // namespace tiko::ui
