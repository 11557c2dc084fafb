#pragma once

#include "command_dispatcher.h"
#include "host/logging/logger.h"
#include "host/platform/launch_at_login.h"
#include "host/tray/tray_menu.h"
#include "host/windows/host_window.h"

#include <functional>
#include <string>

namespace tiko::host {

// What the command bodies reach in the running host. A service left empty belongs to the
// running program (windows); its command says so instead of pretending to work.
struct HostCommandServices {
    std::function<Result<HostWindow*>()> openSettings;
    platform::LaunchAtLogin* launchAtLogin = nullptr;
    // A desktop notification from the tray icon (an alarm while the companion is hidden).
    std::function<Status(const std::string& title, const std::string& message)> showNotification;
    // How the program ends when the user asks it to, and where that request is logged.
    ProcessControl* process = nullptr;
    log::Logger* logger = nullptr;
};

// The `app_info` record: {"version", "platform"} in that order.
Json appInfo();

// Registers every host command by name.
void registerHostCommands(CommandDispatcher& dispatcher, const HostCommandServices& services);

} // namespace tiko::host
