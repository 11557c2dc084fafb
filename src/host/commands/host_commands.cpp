#include "host_commands.h"

#include "host/app_identity.h"

namespace tiko::host {
namespace {

CommandResult notBuiltYet(const CommandArgs& args) {
    return CommandResult::failure(args.command() + " is not available in this version yet");
}

// The avatar store's commands are not built yet. They still check their arguments exactly, so
// callers see the same argument errors they will see once the bodies land.
void registerPending(CommandDispatcher& d) {
    for (const char* name : {"list_user_avatars", "list_avatar_poses"}) {
        d.addSync(name, notBuiltYet);
    }
    d.addSync("save_user_avatar", [](const CommandArgs& a) {
        (void)a.string("id");
        (void)a.string("manifest");
        (void)a.array("images");
        return notBuiltYet(a);
    });
    d.addSync("delete_user_avatar", [](const CommandArgs& a) {
        (void)a.string("id");
        return notBuiltYet(a);
    });
    d.addSync("save_avatar_poses", [](const CommandArgs& a) {
        (void)a.string("avatarId");
        (void)a.string("packId");
        (void)a.string("manifestPatch");
        (void)a.array("images");
        return notBuiltYet(a);
    });
    d.addSync("delete_avatar_poses", [](const CommandArgs& a) {
        (void)a.string("avatarId");
        (void)a.optionalString("packId");
        return notBuiltYet(a);
    });
}

// The settings page's "Start with computer": errors come back as the facility's text.
void registerLaunchAtLogin(CommandDispatcher& d, platform::LaunchAtLogin* facility) {
    const auto unavailable = [](const CommandArgs& a) {
        return CommandResult::failure(a.command() + " needs the running program");
    };
    d.addSync("launch_at_login_is_enabled", [facility, unavailable](const CommandArgs& a) {
        if (!facility) {
            return unavailable(a);
        }
        Result<bool> enabled = facility->isEnabled();
        return enabled ? CommandResult(Json(*enabled)) : CommandResult::failure(enabled.error());
    });
    for (const bool enable : {true, false}) {
        d.addSync(enable ? "launch_at_login_enable" : "launch_at_login_disable",
                  [facility, unavailable, enable](const CommandArgs& a) {
                      if (!facility) {
                          return unavailable(a);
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
            return CommandResult::failure(a.command() + " needs the running program");
        }
        if (auto r = open(); !r) {
            return CommandResult::failure(r.error());
        }
        return CommandResult(Json());
    });
    registerLaunchAtLogin(d, services.launchAtLogin);
    registerPending(d);
}

} // namespace tiko::host
