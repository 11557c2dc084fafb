#pragma once

#include "host/activity/foreground_window.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tiko::activity {

// Body of the "get_active_window" command: reads the probe and passes its record through the
// privacy filter. Never fails; every probe problem is reported as "unavailable".
nlohmann::ordered_json get_active_window(ForegroundProbe& probe, bool shareTitles,
                                         const std::vector<std::string>& userBlocklist);

} // namespace tiko::activity
