#pragma once

#include "host/commands/command_dispatcher.h"
#include "ui/companion/displays/monitor.h"
#include "ui/companion/layout/window_positioner.h"
#include "ui/companion/motion/click_through_target.h"
#include "ui/companion/motion/cursor_tracker.h"
#include "ui/companion/runtime/runtime_ports.h"
#include "ui/companion/runtime/timer_service.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <map>

namespace tiko::ui {

// Qt's screens keep their top-left corner in the platform's pixels and scale only sizes, so a
// point converts against the screen it lies on.
Point qtToPhysical(const QPointF& qtPoint);
QPointF physicalToQt(Point physical);

// Monitors as the platform reports them, in physical pixels.
class QtMonitorSource final : public MonitorSource {
public:
    Result<std::vector<Monitor>> availableMonitors() override;
    Result<std::optional<Monitor>> primaryMonitor() override;
};

class QtCursorSource final : public CursorSource {
public:
    Result<Point> cursorPosition() override;
};

// The overlay window seen through the page's ports: reading its frame at start, moving and
// sizing it, and letting clicks through.
class QtOverlayWindow final : public WindowReader,
                              public WindowFrameTarget,
                              public ClickThroughTarget {
public:
    explicit QtOverlayWindow(QWidget* window)
        : window_(window) {}

    Result<WindowGeometry> readWindow() override;
    void setFrame(std::optional<Size> logicalSize, Point physicalOrigin, Done done) override;
    Status setClickThrough(bool passThrough) override;

private:
    QPointer<QWidget> window_;
    std::optional<bool> passThrough_;
};

// One frame callback per screen refresh.
class QtFrameRequester final : public QObject, public FrameRequester {
    Q_OBJECT
public:
    explicit QtFrameRequester(QWidget* window);
    void requestFrame(std::function<void()> onFrame, double notBeforeSeconds = 0) override;
    void cancelFrame() override;

private:
    QPointer<QWidget> window_;
    QTimer timer_;
    std::function<void()> pending_;
};

class QtTimers final : public QObject, public TimerService {
    Q_OBJECT
public:
    TimerId start(std::int64_t delayMs, std::function<void()> callback) override;
    void cancel(TimerId id) override;

private:
    TimerId nextId_ = 1;
    std::map<TimerId, QTimer*> timers_;
};

// The page's side of the host command surface.
class DispatcherCommands final : public HostCommands {
public:
    explicit DispatcherCommands(host::CommandDispatcher& dispatcher)
        : dispatcher_(dispatcher) {}
    void invoke(const std::string& name, const Json& args, Reply reply) override {
        dispatcher_.invoke(name, args, std::move(reply));
    }

private:
    host::CommandDispatcher& dispatcher_;
};

} // namespace tiko::ui
