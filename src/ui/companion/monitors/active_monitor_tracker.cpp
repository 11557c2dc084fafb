/*
 * Decides when a cursor resting on another display means the user has moved there. Each update()
 * either drops the candidate or adds the frame to its dwell time; once the id is returned,
 * counting starts afresh.
 */
#include "ui/companion/monitors/active_monitor_tracker.h"

namespace tiko::ui {

ActiveMonitorTracker::ActiveMonitorTracker(DisplayUnder displayUnder, PageLogSink& sink)
    : displayUnder_(std::move(displayUnder))
    , log_("DISPLAY", sink) {}

std::optional<std::string> ActiveMonitorTracker::update(double dt, std::optional<Point> cursor,
                                                        const std::string& currentId) {
    const DisplayInfo* under = cursor ? displayUnder_(*cursor) : nullptr;
    if (!under || under->id == currentId) {
        reset();
        return std::nullopt;
    }
    // Going from one other display to a third starts the count again.
    if (candidate_ != under->id) {
        candidate_ = under->id;
        seconds_ = 0;
    }
    seconds_ += dt;
    if (seconds_ < kDwellSeconds) {
        return std::nullopt;
    }
    log_.info("User has moved to \"" + under->name + "\"");
    reset();
    return under->id;
}

void ActiveMonitorTracker::reset() {
    candidate_.reset();
    seconds_ = 0;
}

} // namespace tiko::ui
