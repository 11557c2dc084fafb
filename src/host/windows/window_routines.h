#pragma once

#include "host/logging/logger.h"
#include "host_window.h"

#include <functional>

namespace tiko::host {

// Prepares the companion overlay at start-up: icon, skip-taskbar, all workspaces, always on
// top, then shows it. Only the three flag operations can fail the start-up.
Status companionOverlaySetup(HostWindow& companion, log::Logger& logger);

// Creates the settings window, or restores, shows and focuses the one that is open.
Result<HostWindow*> openSettingsWindow(WindowRegistry& windows, log::Logger& logger);

// Shows a hidden companion or hides a visible one and announces the new state ("shown" or
// "hidden") through `announce`.
void toggleCompanion(WindowRegistry& windows, log::Logger& logger,
                     const std::function<void(const std::string&)>& announce);

} // namespace tiko::host
