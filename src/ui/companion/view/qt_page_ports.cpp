#include "qt_page_ports.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <cmath>

namespace tiko::ui {

Result<Point> QtCursorSource::cursorPosition() {
    return qtToPhysical(QCursor::pos());
}

Result<WindowGeometry> QtOverlayWindow::readWindow() {
    if (window_.isNull()) {
        return Result<WindowGeometry>::failure("the companion window no longer exists");
    }
    const QRect frame = window_->frameGeometry();
    const double scale = window_->devicePixelRatioF();
    WindowGeometry g;
    g.outerSize = Size{frame.width() * scale, frame.height() * scale};
    g.outerPosition = qtToPhysical(frame.topLeft());
    g.scaleFactor = scale;
    return g;
}

void QtOverlayWindow::setFrame(std::optional<Size> logicalSize, Point physicalOrigin, Done done) {
    if (window_.isNull()) {
        done(Status::failure("the companion window no longer exists"));
        return;
    }
    const QPointF origin = physicalToQt(physicalOrigin);
    const QPoint topLeft(int(std::lround(origin.x())), int(std::lround(origin.y())));
    if (logicalSize) {
        size_ = QSize(int(std::lround(logicalSize->width)), int(std::lround(logicalSize->height)));
    }
    // When its screen goes away Qt hands the window to another screen at the same size in
    // device pixels, which on a screen of another scale factor is another size: it is checked
    // on every move, not only when a new size is asked for.
    const bool resized = size_.isValid() && size_ != window_->size();
    if (logicalSize || resized) {
        window_->setGeometry(QRect(topLeft, size_));
        // On X11 the clickable area keeps the size the window had when click-through was last
        // switched off; switch it again so the whole new size takes clicks.
        if (resized && passThrough_ == false) {
            if (QWindow* handle = window_->windowHandle()) {
                handle->setFlag(Qt::WindowTransparentForInput, true);
                handle->setFlag(Qt::WindowTransparentForInput, false);
            }
        }
    } else {
        window_->move(topLeft);
    }
    done(Status{});
}

Status QtOverlayWindow::setVisible(bool visible) {
    if (window_.isNull()) {
        return Status::failure("the companion window no longer exists");
    }
    window_->setVisible(visible);
    return {};
}

Status QtOverlayWindow::setClickThrough(bool passThrough) {
    if (window_.isNull()) {
        return Status::failure("the companion window no longer exists");
    }
    QWindow* handle = window_->windowHandle();
    if (handle == nullptr) {
        return Status::failure("the companion window has no native window yet");
    }
    handle->setFlag(Qt::WindowTransparentForInput, passThrough);
    passThrough_ = passThrough;
    return {};
}

QtFrameRequester::QtFrameRequester(QWidget* window)
    : window_(window) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        auto onFrame = std::move(pending_);
        pending_ = nullptr;
        if (onFrame) {
            onFrame();
        }
    });
}

void QtFrameRequester::requestFrame(std::function<void()> onFrame, double notBeforeSeconds) {
    pending_ = std::move(onFrame);
    double hz = 60;
    if (!window_.isNull() && window_->screen() != nullptr && window_->screen()->refreshRate() > 1) {
        hz = window_->screen()->refreshRate();
    }
    const int refreshMs = std::max(1, int(std::lround(1000.0 / hz)));
    const int delayMs = std::max(refreshMs, int(std::lround(notBeforeSeconds * 1000.0)));
    // A waiting request that comes due no later than this one stands; a rest cut short (a
    // request without delay while resting) brings the frame forward.
    if (!timer_.isActive() || timer_.remainingTime() > delayMs) {
        timer_.start(delayMs);
    }
}

void QtFrameRequester::cancelFrame() {
    timer_.stop();
    pending_ = nullptr;
}

} // namespace tiko::ui
