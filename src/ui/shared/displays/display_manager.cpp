/*
 * Keeps the current display list and tells listeners when it changes. A refresh queries the host,
 * rebuilds the list and compares it with the stored one; only a difference replaces it, logs it
 * and calls the listeners. Lookups and conversions work on the stored list, so they reflect the
 * last refresh that changed it.
 */
#include "display_manager.h"

#include <sstream>

namespace tiko::ui {

DisplayManager::DisplayManager(MonitorSource& source, PageLogSink& sink)
    : source_(source)
    , log_("DISPLAY", sink) {}

Result<bool> DisplayManager::refresh() {
    auto monitors = source_.availableMonitors();
    if (!monitors) {
        return Result<bool>::failure(monitors.error());
    }
    auto primary = source_.primaryMonitor();
    if (!primary) {
        return Result<bool>::failure(primary.error());
    }
    std::vector<Monitor> list = std::move(monitors).value();
    if (list.empty()) {
        // The count is not reset by the fallback, so further empty lists use the primary at once
        // until a non-empty one arrives. Without a primary the old layout stays, however many
        // there are.
        ++emptyLists_;
        if (!primary.value() || emptyLists_ < kEmptyListsBeforeFallback) {
            log_.error("OS reported no monitors; keeping the previous layout");
            return false;
        }
        log_.warn("OS listed no monitors " + std::to_string(emptyLists_) +
                  " times; falling back to the primary one");
        list.push_back(*primary.value());
    } else {
        emptyLists_ = 0;
    }

    std::vector<DisplayInfo> next = buildDisplayList(list, primary.value());
    if (sameLayout(next, displays_)) {
        return false;
    }
    // Stored before the listeners run, so one that queries the manager sees the new layout.
    displays_ = std::move(next);

    std::ostringstream lines;
    for (const auto& d : displays_) {
        lines << "\n"
              << d.name << ' ' << d.bounds.width << 'x' << d.bounds.height << " @ (" << d.bounds.x
              << ',' << d.bounds.y << ") scale " << d.scaleFactor
              << (d.isPrimary ? " primary" : "");
    }
    // At least one display exists here, so the text begins with a newline, which substr drops.
    log_.info("Monitor layout: " + std::to_string(displays_.size()) + " display(s)",
              lines.str().substr(1));

    // A listener may unsubscribe while being called.
    const auto listeners = listeners_;
    // Ids only grow, so listeners run in order of subscription.
    for (const auto& [id, listener] : listeners) {
        listener(displays_);
    }
    return true;
}

const DisplayInfo* DisplayManager::primary() const {
    return primaryDisplay(displays_);
}

const DisplayInfo* DisplayManager::displayContaining(Point logical) const {
    return ui::displayContaining(displays_, logical);
}

const DisplayInfo* DisplayManager::byId(const std::string& id) const {
    return displayById(displays_, id);
}

const DisplayInfo* DisplayManager::nearestDisplay(Point logical) const {
    return ui::nearestDisplay(displays_, logical);
}

Point DisplayManager::physicalToLogical(Point physical) const {
    return ui::physicalToLogical(displays_, physical);
}

Point DisplayManager::logicalToPhysical(Point logical) const {
    return ui::logicalToPhysical(displays_, logical);
}

std::function<void()> DisplayManager::subscribe(Listener listener) {
    const int id = nextListener_++;
    listeners_.emplace(id, std::move(listener));
    // Captures this, so the manager must outlive the returned function. Calling it twice is
    // harmless, since ids are not reused.
    return [this, id] { listeners_.erase(id); };
}

} // namespace tiko::ui
