#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tiko::ui::settings_ai {

// One entry of the host's catalogue of installed programs. `id` is the executable's full path,
// lower-cased: the identity exclusions and pose rules name.
struct InstalledApp {
    std::string id;
    std::string displayName;
    std::string executableName;
    bool operator==(const InstalledApp&) const = default;
};

// The answer of "get_activity_apps"; entries without a text id are left out.
std::vector<InstalledApp> readCatalogue(const nlohmann::ordered_json& answer);

const InstalledApp* findApp(const std::vector<InstalledApp>& apps, std::string_view id);

// The folders of an executable's path, shortened for labels: the drive, "…" and at most the
// last four folders, joined by backslashes ("c:\…\program files\vendor\app").
std::string shortAppPath(std::string_view id);

// The file name at the end of a path.
std::string lastPathPiece(std::string_view id);

// "{displayName} ({executableName}) — {short path}"
std::string appEntryLabel(const InstalledApp& app);

// Whether "{displayName} {executableName} {id}" contains the filter text, ignoring case.
bool matchesFilter(const InstalledApp& app, std::string_view filter);

} // namespace tiko::ui::settings_ai
