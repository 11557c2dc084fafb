/*
 * Moves the overlay window without piling up requests to its target. A requested frame is rounded,
 * compared with the newest one asked for, then sent or parked in waiting_; each completion ends
 * the flight and sends the parked frame if it still differs from the applied one. Apart from
 * prime(), only a successful completion updates applied_, so a frame that failed can be asked for
 * again.
 */
#include "window_positioner.h"

#include <cmath>

namespace tiko::ui {
namespace {

WindowFrame rounded(const WindowFrame& f) {
    return {{std::round(f.origin.x), std::round(f.origin.y)},
            {std::round(f.size.width), std::round(f.size.height)}};
}

} // namespace

WindowPositioner::WindowPositioner(WindowFrameTarget& window, ToPhysical toPhysical,
                                   PageLogSink& sink)
    : window_(window)
    , toPhysical_(std::move(toPhysical))
    , log_("APP", sink) {}

WindowPositioner::~WindowPositioner() = default;

void WindowPositioner::prime(const WindowFrame& current) {
    applied_ = rounded(current);
}

void WindowPositioner::apply(const WindowFrame& requested) {
    const WindowFrame frame = rounded(requested);
    // Compare with the newest frame asked for, not the last one applied: going back to the
    // applied frame while another is in flight must still be sent.
    const std::optional<WindowFrame>& newest = waiting_    ? waiting_
                                               : inFlight_ ? inFlight_
                                                           : applied_;
    if (newest == frame) {
        return;
    }
    if (inFlight_) {
        waiting_ = frame;
        return;
    }
    send(frame);
}

void WindowPositioner::send(const WindowFrame& frame) {
    // Set before the call, since the target may complete at once and finished() then has to clear
    // it.
    inFlight_ = frame;
    std::optional<Size> size;
    // A pure move leaves the size out: 240x200 at (10, 10) going to (20, 10) passes no size.
    if (!applied_ || applied_->size != frame.size) {
        size = frame.size;
    }
    const Point physical = toPhysical_ ? toPhysical_(frame.origin) : frame.origin;
    const Lifetime::Token alive = lifetime_.guard();
    window_.setFrame(size, {std::round(physical.x), std::round(physical.y)},
                     [this, alive, frame](Status status) {
                         if (!alive.expired()) {
                             finished(frame, status);
                         }
                     });
}

void WindowPositioner::finished(const WindowFrame& frame, const Status& status) {
    if (status) {
        applied_ = frame;
        failures_ = 0;
    } else {
        // Only the first failure in a row is logged; a success starts the count again.
        if (failures_++ == 0) {
            log_.error("Failed to apply the companion window frame", status.error());
        }
    }
    inFlight_.reset();
    if (waiting_) {
        const WindowFrame next = *waiting_;
        waiting_.reset();
        if (next != applied_) {
            send(next);
        }
    }
}

} // namespace tiko::ui
