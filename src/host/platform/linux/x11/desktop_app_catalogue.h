#pragma once

#include "folder_stamps.h"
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
// The folders of $PATH, then /usr/games and /usr/local/games when $PATH lacks them.
std::vector<std::filesystem::path> defaultSearchPath();

// Where desktop entries and the programs their Exec lines name are looked up.
struct DesktopLookup {
    std::vector<std::filesystem::path> applicationFolders; // most important first
    std::vector<std::filesystem::path> searchPath;         // for a program given without a path
    bool operator==(const DesktopLookup&) const = default;
};
// The user's: the default application folders and search path.
DesktopLookup userDesktopLookup();

// The arguments of an Exec value after the desktop-entry unescaping: quoted arguments, escaped
// characters and field codes (which are dropped) handled by the freedesktop.org Exec rules.
std::vector<std::string> splitExec(std::string_view execValue);

// One shown application entry.
struct DesktopApp {
    std::string id;             // see desktop_app_identity.h
    std::string displayName;    // Name, trimmed
    std::string desktopName;    // desktop-file id without ".desktop", case unchanged
    std::string startupWmClass; // StartupWMClass, empty when absent
};

// The shown, application-type entries with a Name whose Exec program is installed (never run),
// in lookup order: folder by folder, files sorted by path; an entry hides those with the same
// desktop-file id in later folders. Sensitive applications and repeated ids are kept: the
// foreground probe matches windows against all of them. `listed`, when given, records each
// folder that is listed (the application folders and their subfolders) before listing it.
std::vector<DesktopApp> readDesktopEntries(const DesktopLookup& lookup,
                                           FolderStamps* listed = nullptr);

// The installed applications of a Linux desktop for the exclusion picker: the entries above
// without sensitive applications, the first of each id, sorted by name.
std::vector<activity::InstalledApp> readDesktopApplications(const DesktopLookup& lookup);

// Body of the "get_activity_apps" command on Linux: the catalogue of the user's desktop
// folders and search path, as a list of {id, displayName, executableName}. Never fails.
nlohmann::ordered_json get_activity_apps();

} // namespace tiko::platform::x11
