#include "host_commands.h"

#include "host/app_identity.h"

namespace tiko::host {
namespace {

CommandResult notBuiltYet(const CommandArgs& args) {
    return CommandResult::failure(args.command() + " is not available in this version yet");
}

// Commands whose bodies are not built yet still check their arguments exactly, so callers see
// the same argument errors they will see once the body lands.
void registerPending(CommandDispatcher& d) {
    d.addSync("open_project_page", [](const CommandArgs& a) {
        (void)a.boolean("update");
        return notBuiltYet(a);
    });
    d.addAsync("check_for_update", [](const CommandArgs& a) -> AsyncWork {
        return [command = a.command()] {
            return CommandResult::failure(command + " is not available in this version yet");
        };
    });
    for (const char* name : {"get_ai_key_status", "clear_ai_key"}) {
        d.addSync(name, [](const CommandArgs& a) {
            (void)a.string("provider");
            return notBuiltYet(a);
        });
    }
    d.addSync("save_ai_api_key", [](const CommandArgs& a) {
        (void)a.string("provider");
        (void)a.string("apiKey");
        return notBuiltYet(a);
    });
    d.addAsync("test_ai_connection", [](const CommandArgs& a) -> AsyncWork {
        (void)a.string("provider");
        (void)a.string("model");
        (void)a.string("baseUrl");
        (void)a.optionalU32("maxTokens");
        return [command = a.command()] {
            return CommandResult::failure(command + " is not available in this version yet");
        };
    });
    d.addAsync("generate_activity_comment", [](const CommandArgs& a) -> AsyncWork {
        (void)a.object("request", "struct ActivityCommentRequest");
        return [command = a.command()] {
            return CommandResult::failure(command + " is not available in this version yet");
        };
    });
    d.addSync("get_ai_daily_usage", [](const CommandArgs& a) {
        (void)a.string("localDate");
        return notBuiltYet(a);
    });
    d.addSync("get_active_window", [](const CommandArgs& a) {
        (void)a.boolean("shareTitles");
        (void)a.stringList("userBlocklist");
        return notBuiltYet(a);
    });
    for (const char* name : {"get_activity_apps", "list_user_avatars", "list_avatar_poses"}) {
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
    registerPending(d);
}

} // namespace tiko::host
