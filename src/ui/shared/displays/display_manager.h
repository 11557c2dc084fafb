#pragma once

#include "base/result.h"
#include "display_info.h"
#include "monitor.h"
#include "ui/shared/logger/page_logger.h"

#include <functional>
#include <map>
#include <vector>

namespace tiko::ui {

// The page's list of displays in one logical desktop, refreshed from the host's monitors.
class DisplayManager {
public:
    using Listener = std::function<void(const std::vector<DisplayInfo>&)>;

    // From the third empty monitor list in a row the primary monitor is used alone.
    static constexpr int kEmptyListsBeforeFallback = 3;

    DisplayManager(MonitorSource& source, PageLogSink& sink);

    // Reads the monitors again; true when the list changed (listeners have then been called).
    // A failed host query is an error and leaves the list as it was.
    Result<bool> refresh();

    const std::vector<DisplayInfo>& all() const { return displays_; }
    // The display marked primary, else the first; none without displays.
    const DisplayInfo* primary() const;
    const DisplayInfo* displayContaining(Point logical) const;
    const DisplayInfo* byId(const std::string& id) const;
    const DisplayInfo* nearestDisplay(Point logical) const;
    Point physicalToLogical(Point physical) const;
    Point logicalToPhysical(Point logical) const;

    // Returns the function that removes the listener.
    std::function<void()> subscribe(Listener listener);

private:
    MonitorSource& source_;
    PageLogger log_;
    std::vector<DisplayInfo> displays_;
    int emptyLists_ = 0;
    std::map<int, Listener> listeners_;
    int nextListener_ = 0;
};

} // namespace tiko::ui
