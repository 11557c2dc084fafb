#pragma once

#include "host/activity/apps/installed_app.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tiko::platform::x11 {

// The folders that hold desktop entries, most important first: $XDG_DATA_HOME/applications
// (default ~/.local/share/applications), then each $XDG_DATA_DIRS entry's applications folder
// (default /usr/local/share and /usr/share).
std::vector<std::filesystem::path> defaultApplicationFolders();
// The folders of $PATH.
std::vector<std::filesystem::path> defaultSearchPath();

// The arguments of an Exec value after the desktop-entry unescaping: quoted arguments, escaped
// characters and field codes (which are dropped) handled by the freedesktop.org Exec rules.
std::vector<std::string> splitExec(std::string_view execValue);

// The installed applications of a Linux desktop, read from the desktop entries (never run):
// shown, application-type entries with a Name, whose Exec program resolves to a real executable
// file (symbolic links followed, so that the id equals the path the foreground probe reads from
// /proc). Scripts are left out because the window of a script reports its interpreter.
std::vector<activity::InstalledApp>
readDesktopApplications(const std::vector<std::filesystem::path>& applicationFolders,
                        const std::vector<std::filesystem::path>& searchPath);

// Body of the "get_activity_apps" command on Linux: the catalogue of the user's desktop
// folders and $PATH, as a list of {id, displayName, executableName}. Never fails.
nlohmann::ordered_json get_activity_apps();

} // namespace tiko::platform::x11
