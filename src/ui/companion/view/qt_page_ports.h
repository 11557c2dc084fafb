#pragma once

#include "ui/companion/layout/window_positioner.h"
#include "ui/companion/motion/click_through_target.h"
#include "ui/companion/motion/cursor_tracker.h"
#include "ui/companion/runtime/runtime_ports.h"
#include "ui/shared/displays/monitor.h"
#include "ui/shared/displays/qt_screens.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <map>

namespace tiko::ui {

class QtCursorSource final : public CursorSource {
public:
    Result<Point> cursorPosition() override;
};

// The overlay window seen through the page's ports: reading its frame at start, moving and
// sizing it, letting clicks through, hiding and showing it.
class QtOverlayWindow final : public WindowReader,
                              public WindowFrameTarget,
                              public ClickThroughTarget,
                              public WindowVisibility {
public:
    explicit QtOverlayWindow(QWidget* window)
        : window_(window) {}

    Result<WindowGeometry> readWindow() override;
    void setFrame(std::optional<Size> logicalSize, Point physicalOrigin, Done done) override;
    Status setClickThrough(bool passThrough) override;
    Status setVisible(bool visible) override;

private:
    QPointer<QWidget> window_;
    QSize size_; // the logical size last asked for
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

} // namespace tiko::ui
