/*
 * Connects command names to the AI, update and activity functions and settles which thread each
 * runs on. An async command has two stages: the outer lambda reads the arguments on the main
 * thread, where a bad one throws before any work is queued, and the lambda it returns runs later
 * in the background. That inner lambda must own what it uses, because the CommandArgs is a local
 * of invoke() and can be gone by then. State that lasts between calls, the joined check and the
 * foreground probe, is created at registration and kept alive by the lambdas holding it.
 */
#include "network_and_activity_commands.h"

#include "host/activity/get_active_window.h"
#include "host/activity/get_fullscreen_display.h"
#include "host/update/joined_check.h"

#ifdef _WIN32
#include "host/platform/windows/win_foreground_probe.h"
#include "host/platform/windows/win_installed_apps.h"
#else
#include "host/platform/linux/x11/desktop_app_catalogue.h"
#include "host/platform/linux/x11/x11_foreground_probe.h"
#endif

#include <memory>

namespace tiko::host {
namespace {

#ifdef _WIN32
using PlatformForegroundProbe = platform::windows::WinForegroundProbe;
#else
using PlatformForegroundProbe = platform::x11::X11ForegroundProbe;
#endif

} // namespace

void registerAiCommands(CommandDispatcher& d, const ai::AiCommandContext& context) {
    // The key commands run off the main thread: the system keyring behind the key store may
    // take up to its time limit to answer (a prompt nobody can see), and the program keeps
    // animating and answering meanwhile.
    d.addAsync("get_ai_key_status", [context](const CommandArgs& a) -> AsyncWork {
        const auto provider = ai::readProvider(a);
        // Capturing by value copies the provider and the context into the work, so nothing refers
        // back to the arguments or to this lambda.
        return [=] { return ai::get_ai_key_status(provider, context); };
    });
    d.addAsync("save_ai_api_key", [context](const CommandArgs& a) -> AsyncWork {
        const auto provider = ai::readProvider(a);
        auto apiKey = a.string("apiKey");
        return [=] { return ai::save_ai_api_key(provider, apiKey, context); };
    });
    d.addAsync("clear_ai_key", [context](const CommandArgs& a) -> AsyncWork {
        const auto provider = ai::readProvider(a);
        return [=] { return ai::clear_ai_key(provider, context); };
    });
    // Synchronous, unlike the other AI commands: the usage is read on the main thread before
    // invoke() returns, so this call has to stay quick.
    d.addSync("get_ai_daily_usage", [context](const CommandArgs& a) {
        return ai::get_ai_daily_usage(a.string("localDate"), context);
    });
    d.addAsync("test_ai_connection", [context](const CommandArgs& a) -> AsyncWork {
        const auto provider = ai::readProvider(a);
        auto model = a.string("model");
        auto baseUrl = a.string("baseUrl");
        // Absent or null stays empty and is passed on as such. 1500.0 is taken as 1500, while 1.5
        // fails here, before the connection test is queued.
        const auto maxTokens = a.optionalU32("maxTokens");
        return [=] { return ai::test_ai_connection(provider, model, baseUrl, maxTokens, context); };
    });
    d.addAsync("generate_activity_comment", [context](const CommandArgs& a) -> AsyncWork {
        auto request = ai::readActivityCommentRequest(a);
        // The request is moved into the work instead of copied; the lambda is not mutable, so the
        // call sees it as const.
        return [request = std::move(request), context] {
            return ai::generate_activity_comment(request, context);
        };
    });
}

void registerUpdateCommands(CommandDispatcher& d, const update::VersionCheckOptions& options,
                            update::VersionCheckRunner runCheck) {
    // At most one check at a time: a request while one runs gets that one's answer.
    auto joined = std::make_shared<update::JoinedVersionCheck>(std::move(runCheck));
    d.addAsync("check_for_update", [options, joined](const CommandArgs&) -> AsyncWork {
        // join() itself is called on the main thread and only the work it returns runs in the
        // background. The options are the copy taken at registration, the same for every check.
        return joined->join(options);
    });
    d.addSync("open_project_page",
              [](const CommandArgs& a) { return update::open_project_page(a.boolean("update")); });
}

void registerActivityCommands(CommandDispatcher& d) {
    // One probe for every poll: on Linux it keeps the desktop entries between reads.
    auto probe = std::make_shared<PlatformForegroundProbe>();
    d.addSync("get_active_window", [probe](const CommandArgs& a) {
        // Both arguments are required: leaving out `shareTitles` or the blocklist is an error,
        // raised before the window is read, and never falls back to a default.
        const bool shareTitles = a.boolean("shareTitles");
        const auto blocklist = a.stringList("userBlocklist");
        return CommandResult(activity::get_active_window(*probe, shareTitles, blocklist));
    });
    // Uses the same probe object as get_active_window. Both commands are synchronous, so their
    // reads follow one another on the main thread and need no lock between them.
    d.addSync("get_fullscreen_display", [probe](const CommandArgs&) {
        return CommandResult(activity::get_fullscreen_display(*probe));
    });
    // Does not use the shared probe: the catalogue comes from a platform function chosen at
    // compile time, which runs on the main thread at every call.
    d.addSync("get_activity_apps", [](const CommandArgs&) {
#ifdef _WIN32
        return CommandResult(platform::windows::get_activity_apps());
#else
        return CommandResult(platform::x11::get_activity_apps());
#endif
    });
}

} // namespace tiko::host
