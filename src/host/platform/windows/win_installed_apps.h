#pragma once

#include "host/activity/apps/installed_app.h"

#include <string>
#include <vector>
#include <windows.h>

namespace tiko::platform::windows {

// One place where programs register for uninstalling: a hive, a registry view and the key path.
struct UninstallLocation {
    HKEY hive;
    REGSAM view; // KEY_WOW64_64KEY or KEY_WOW64_32KEY
    std::wstring keyPath;
};

// The current user's and the machine's Uninstall keys, each in the 64-bit then the 32-bit view.
std::vector<UninstallLocation> defaultUninstallLocations();

// The programs registered at these locations whose DisplayIcon names an existing .exe that is
// not an uninstaller or updater, and whose version information names the same program as the
// display name. Never fails: anything unreadable only drops its entry.
std::vector<activity::InstalledApp> readInstalledApplications(
    const std::vector<UninstallLocation>& locations = defaultUninstallLocations());

// The executable path in a DisplayIcon value: the quoted part, or the text before the icon
// index. Nothing for an unterminated quote.
std::optional<std::wstring> executableFromDisplayIcon(const std::wstring& displayIcon);

// Body of the "get_activity_apps" command on Windows: the catalogue of the real Uninstall keys
// as a list of {id, displayName, executableName}. Never fails.
nlohmann::ordered_json get_activity_apps();

} // namespace tiko::platform::windows
