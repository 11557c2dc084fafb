#pragma once

#include "host/logging/logger.h"
#include "host/windows/host_window.h"

#include <functional>

namespace tiko::host {

// The start-up steps that run once the event loop is ready.
struct SetupSteps {
    std::function<void()> carryOverLegacyData;
    std::function<Status()> installTray;
};

// Runs the set-up hook in order: banner, legacy carry-over, start-up policy, tray, companion
// overlay. Only a failure to prepare the companion window fails it; that error is returned.
Status runSetupHook(WindowRegistry& windows, log::Logger& logger, const SetupSteps& steps);

// The text a failed set-up leaves on standard error.
std::string setupFailureMessage(const std::string& reason);

} // namespace tiko::host
