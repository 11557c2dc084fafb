#include "qt_page_ports.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <cmath>

namespace tiko::ui {
namespace {

Rect physicalRect(const QScreen& screen, const QRect& qtRect) {
    const QPointF origin = screen.geometry().topLeft();
    const double scale = screen.devicePixelRatio();
    return Rect{origin.x() + (qtRect.x() - origin.x()) * scale,
                origin.y() + (qtRect.y() - origin.y()) * scale, qtRect.width() * scale,
                qtRect.height() * scale};
}

Monitor monitorOf(const QScreen& screen) {
    Monitor m;
    if (!screen.name().isEmpty()) {
        m.name = screen.name().toStdString();
    }
    m.bounds = physicalRect(screen, screen.geometry());
    m.workArea = physicalRect(screen, screen.availableGeometry());
    m.scaleFactor = screen.devicePixelRatio();
    return m;
}

bool containsPhysical(const QScreen& screen, Point p) {
    const Rect r = physicalRect(screen, screen.geometry());
    return p.x >= r.x && p.x < r.right() && p.y >= r.y && p.y < r.y + r.height;
}

} // namespace

Point qtToPhysical(const QPointF& qtPoint) {
    const QScreen* screen = QGuiApplication::screenAt(qtPoint.toPoint());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return Point{qtPoint.x(), qtPoint.y()};
    }
    const QPointF origin = screen->geometry().topLeft();
    const double scale = screen->devicePixelRatio();
    return Point{origin.x() + (qtPoint.x() - origin.x()) * scale,
                 origin.y() + (qtPoint.y() - origin.y()) * scale};
}

QPointF physicalToQt(Point physical) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    for (const QScreen* s : QGuiApplication::screens()) {
        if (containsPhysical(*s, physical)) {
            screen = s;
            break;
        }
    }
    if (screen == nullptr) {
        return QPointF(physical.x, physical.y);
    }
    const QPointF origin = screen->geometry().topLeft();
    const double scale = screen->devicePixelRatio();
    return QPointF(origin.x() + (physical.x - origin.x()) / scale,
                   origin.y() + (physical.y - origin.y()) / scale);
}

Result<std::vector<Monitor>> QtMonitorSource::availableMonitors() {
    std::vector<Monitor> out;
    for (const QScreen* screen : QGuiApplication::screens()) {
        out.push_back(monitorOf(*screen));
    }
    return out;
}

Result<std::optional<Monitor>> QtMonitorSource::primaryMonitor() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? std::optional<Monitor>(monitorOf(*screen)) : std::nullopt;
}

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
        const QSize size(int(std::lround(logicalSize->width)),
                         int(std::lround(logicalSize->height)));
        const bool resized = size != window_->size();
        window_->setGeometry(QRect(topLeft, size));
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

TimerService::TimerId QtTimers::start(std::int64_t delayMs, std::function<void()> callback) {
    const TimerId id = nextId_++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, id, callback = std::move(callback)] {
        const auto it = timers_.find(id);
        if (it != timers_.end()) {
            it->second->deleteLater();
            timers_.erase(it);
        }
        callback();
    });
    timers_[id] = timer;
    timer->start(int(std::max<std::int64_t>(0, delayMs)));
    return id;
}

void QtTimers::cancel(TimerId id) {
    const auto it = timers_.find(id);
    if (it != timers_.end()) {
        it->second->stop();
        it->second->deleteLater();
        timers_.erase(it);
    }
}

} // namespace tiko::ui
