#pragma once

#include "base/result.h"
#include "desktop_geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace tiko::ui {

// One monitor as the host reports it, in physical pixels.
struct Monitor {
    std::optional<std::string> name;
    Rect bounds;   // position and size
    Rect workArea; // the desktop minus task bars and docks
    double scaleFactor = 1;
};

// The host's monitor queries. The runtime implements it over the platform's screens.
class MonitorSource {
public:
    virtual ~MonitorSource() = default;
    // Every monitor, in the host's order.
    virtual Result<std::vector<Monitor>> availableMonitors() = 0;
    // The primary monitor, when the host knows one.
    virtual Result<std::optional<Monitor>> primaryMonitor() = 0;
};

} // namespace tiko::ui
