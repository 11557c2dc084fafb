#pragma once

#include "base/result.h"
#include "ui/shared/displays/desktop_geometry.h"
#include "ui/shared/logger/page_logger.h"
#include "ui/shared/page/lifetime.h"

#include <functional>
#include <memory>
#include <optional>

namespace tiko::ui {

struct WindowFrame {
    Point origin; // logical
    Size size;    // logical
    friend bool operator==(const WindowFrame&, const WindowFrame&) = default;
};

// The overlay window's geometry. The runtime implements it over its window.
class WindowFrameTarget {
public:
    using Done = std::function<void(Status)>;
    virtual ~WindowFrameTarget() = default;
    // One geometry change: the size first (logical pixels, only when given), then the position
    // (physical pixels). `done` is called exactly once, at once or later.
    virtual void setFrame(std::optional<Size> logicalSize, Point physicalOrigin, Done done) = 0;
};

// Sends the window frame to the host with at most one request in flight; meanwhile only the
// newest frame waits. Frames equal to the newest one requested cost nothing.
class WindowPositioner {
public:
    using ToPhysical = std::function<Point(Point)>;

    WindowPositioner(WindowFrameTarget& window, ToPhysical toPhysical, PageLogSink& sink);
    ~WindowPositioner();
    WindowPositioner(const WindowPositioner&) = delete;
    WindowPositioner& operator=(const WindowPositioner&) = delete;

    // The window's frame as it is now, so an unchanged first frame sends nothing.
    void prime(const WindowFrame& current);
    void apply(const WindowFrame& frame);

    const std::optional<WindowFrame>& applied() const { return applied_; }
    const std::optional<WindowFrame>& waiting() const { return waiting_; }
    bool inFlight() const { return inFlight_.has_value(); }
    int failures() const { return failures_; }

private:
    void send(const WindowFrame& frame);
    void finished(const WindowFrame& frame, const Status& status);

    WindowFrameTarget& window_;
    ToPhysical toPhysical_;
    PageLogger log_;
    std::optional<WindowFrame> applied_;
    std::optional<WindowFrame> inFlight_;
    std::optional<WindowFrame> waiting_;
    int failures_ = 0;
    // Lets a completion that arrives after the positioner is gone do nothing.
    Lifetime lifetime_;
};

} // namespace tiko::ui
