#pragma once

#include "host/events/event_names.h"

#include <array>
#include <string_view>

// What the two pages use of the host: the commands they call and the events they send or hear.
// A page names a command only through pageCommand(), so a name missing from this list, or
// misspelt, does not compile; the contract tests send every listed command through the real
// host with the arguments the page code builds, and carry every listed event from its real
// sender to its real receiver.
namespace tiko::ui {

inline constexpr std::array kPageCommands = {
    "open_settings",
    "quit_app",
    "show_notification",
    "open_project_page",
    "check_for_update",
    "launch_at_login_is_enabled",
    "launch_at_login_enable",
    "launch_at_login_disable",
    "get_ai_key_status",
    "save_ai_api_key",
    "clear_ai_key",
    "test_ai_connection",
    "generate_activity_comment",
    "get_ai_daily_usage",
    "get_active_window",
    "get_fullscreen_display",
    "get_activity_apps",
    "list_user_avatars",
    "list_user_avatar_folders",
    "save_user_avatar",
    "delete_user_avatar",
    "list_avatar_poses",
    "save_avatar_poses",
    "delete_avatar_poses",
};

inline constexpr std::array kPageEvents = {
    events::kTray,    events::kSettingsChanged, events::kScheduleChanged, events::kUpdateAvailable,
    events::kStepOut, events::kAiTest,          events::kAiTestResult,    events::kDuoInviteNow,
};

namespace page_surface_detail {
// Not constexpr on purpose: reaching it while a name is being checked stops the compilation.
inline void notAPageCommand() {}
} // namespace page_surface_detail

// The listed name, checked while compiling: pageCommand("test_ai_connection").
consteval const char* pageCommand(std::string_view name) {
    for (const char* listed : kPageCommands) {
        if (name == listed) {
            return listed;
        }
    }
    page_surface_detail::notAPageCommand();
    return nullptr;
}

} // namespace tiko::ui
