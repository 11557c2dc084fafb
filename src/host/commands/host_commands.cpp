/*
 * Registers the commands that act on the host itself, all of them synchronous, so their bodies
 * finish inside invoke() and only the reply comes later. A lambda that needs a service copies the
 * function or pointer at registration: the services struct may go away afterwards, but the objects
 * behind the pointers must outlive the dispatcher's use of them. An empty service is noticed when
 * its command is called, so the set of names is the same with or without it. Commands with nothing
 * to tell answer JSON null.
 */
#include "host_commands.h"

#include "host/app_identity.h"

namespace tiko::host {
namespace {

CommandResult needsTheRunningProgram(const CommandArgs& a) {
    return CommandResult::failure(a.command() + " needs the running program");
}

// The settings page's "Start with computer": errors come back as the facility's text.
void registerLaunchAtLogin(CommandDispatcher& d, platform::LaunchAtLogin* facility) {
    d.addSync("launch_at_login_is_enabled", [facility](const CommandArgs& a) {
        if (!facility) {
            return needsTheRunningProgram(a);
        }
        Result<bool> enabled = facility->isEnabled();
        // A failed query stays an error and is not reported as false, so the page can tell "off"
        // from "unknown".
        return enabled ? CommandResult(Json(*enabled)) : CommandResult::failure(enabled.error());
    });
    // Each pass captures its own `enable` by value, so the two commands share one body and differ
    // only in the call they make.
    for (const bool enable : {true, false}) {
        d.addSync(enable ? "launch_at_login_enable" : "launch_at_login_disable",
                  [facility, enable](const CommandArgs& a) {
                      if (!facility) {
                          return needsTheRunningProgram(a);
                      }
                      const Status changed = enable ? facility->enable() : facility->disable();
                      return changed ? CommandResult(Json())
                                     : CommandResult::failure(changed.error());
                  });
    }
}

} // namespace

Json appInfo() {
    Json info = Json::object();
    info["version"] = identity::kAppVersion;
    info["platform"] = identity::kPlatform;
    return info;
}

void registerHostCommands(CommandDispatcher& d, const HostCommandServices& services) {
    d.addSync("app_info", [](const CommandArgs&) { return CommandResult(appInfo()); });
    d.addSync("open_settings", [open = services.openSettings](const CommandArgs& a) {
        if (!open) {
            return needsTheRunningProgram(a);
        }
        // The window pointer in the result is dropped; the page learns only whether opening
        // worked.
        if (auto r = open(); !r) {
            return CommandResult::failure(r.error());
        }
        return CommandResult(Json());
    });
    // The same way out as the tray's "Quit", for a desktop whose panel holds no tray.
    d.addSync("quit_app",
              [process = services.process, logger = services.logger](const CommandArgs& a) {
                  // Both are dereferenced below, so one missing is enough to refuse.
                  if (process == nullptr || logger == nullptr) {
                      return needsTheRunningProgram(a);
                  }
                  quitAtUsersRequest(*process, *logger, log::target::kRoot);
                  return CommandResult(Json());
              });
    d.addSync("show_notification", [show = services.showNotification](const CommandArgs& a) {
        // The arguments are read before the service is tested, so a missing title is reported as
        // an argument error even when no notification service is there.
        const std::string title = a.string("title");
        const std::string message = a.string("message");
        if (!show) {
            return needsTheRunningProgram(a);
        }
        const Status shown = show(title, message);
        return shown ? CommandResult(Json()) : CommandResult::failure(shown.error());
    });
    registerLaunchAtLogin(d, services.launchAtLogin);
}

} // namespace tiko::host
