#pragma once

#include "app_paths.h"
#include "host/platform/launch_at_login.h"

#include <memory>

namespace tiko::host {

// The launch-at-login facility of this platform for the running executable: the Run key on
// Windows, an XDG autostart entry elsewhere.
std::unique_ptr<platform::LaunchAtLogin> makeLaunchAtLogin(const AppPaths& paths);

} // namespace tiko::host
