#pragma once

#include "host/activity/foreground_window.h"

#include <nlohmann/json.hpp>

namespace tiko::activity {

// Body of the "get_fullscreen_display" command: {"fullscreen": false}, or {"fullscreen": true,
// "display": {"x", "y", "width", "height"}} with the display the foreground window fills. It
// tells nothing about which program that is, so it needs no privacy filter. Never fails.
nlohmann::ordered_json get_fullscreen_display(ForegroundProbe& probe);

} // namespace tiko::activity
