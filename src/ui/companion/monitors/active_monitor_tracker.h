#pragma once

#include "ui/shared/displays/display_info.h"
#include "ui/shared/logger/page_logger.h"

#include <functional>
#include <optional>
#include <string>

namespace tiko::ui {

// Notices the user working on another display: the cursor has to stay on the same other display
// for a while, so passing over one on the way somewhere moves nothing.
class ActiveMonitorTracker {
public:
    static constexpr double kDwellSeconds = 3;

    using DisplayUnder = std::function<const DisplayInfo*(Point logical)>;

    ActiveMonitorTracker(DisplayUnder displayUnder, PageLogSink& sink);

    // Counts a frame of dt seconds with the cursor where it is now (none when it is unknown);
    // the id of the display to move to once the cursor has stayed on it long enough.
    std::optional<std::string> update(double dt, std::optional<Point> cursor,
                                      const std::string& currentId);
    void reset();
    // The cursor rests on another display than the character's, and the time there counts.
    bool waiting() const { return candidate_.has_value(); }

private:
    DisplayUnder displayUnder_;
    PageLogger log_;
    std::optional<std::string> candidate_;
    double seconds_ = 0;
};

} // namespace tiko::ui
