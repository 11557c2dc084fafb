/*
 * Runs the start-up steps one after another on the caller's thread and reduces them to one status.
 * The carry-over and tray steps come in as functions, and an empty one is skipped.
 */
#include "setup_hook.h"

#include "host/app_identity.h"
#include "host/platform/startup_policy.h"
#include "host/windows/window_routines.h"

namespace tiko::host {

Status runSetupHook(WindowRegistry& windows, log::Logger& logger, const SetupSteps& steps) {
    const auto root = log::target::kRoot;
    logger.info(root, std::string("[APP] ") + identity::kProductName + " " +
                          identity::kPackagedVersion + " starting");
    if (steps.carryOverLegacyData) {
        steps.carryOverLegacyData();
    }
    platform::applyStartupPolicy(logger);
    if (steps.installTray) {
        if (auto s = steps.installTray(); !s) {
            // A tray that cannot be installed is logged and start-up goes on, since the overlay
            // does not depend on it here.
            logger.error(root, "[APP] Could not install the tray icon: " + s.error());
        }
    }
    HostWindow* companion = windows.find(window_label::kCompanion);
    if (companion == nullptr) {
        logger.error(root, "[WINDOW] Companion window was not created");
        // An unregistered window ends the hook with success; only an error from
        // companionOverlaySetup reaches the caller.
        return {};
    }
    return companionOverlaySetup(*companion, logger);
}

std::string setupFailureMessage(const std::string& reason) {
    return "Failed to setup app: error encountered during setup hook: " + reason;
}

} // namespace tiko::host
