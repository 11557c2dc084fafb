#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tiko::activity {

// One program the user can exclude from activity comments. `id` is the same identity the
// foreground probe reports as `appId`: the executable's full path, lower-cased.
struct InstalledApp {
    std::string id;
    std::string displayName;
    std::string executableName;
};

// A candidate record for the executable at `path` (any case) with its registered name.
InstalledApp makeInstalledApp(std::string_view path, std::string_view displayName);

// Drops sensitive programs, keeps the first record of each id, and orders the rest by
// lower-cased display name (bytes), then id.
std::vector<InstalledApp> finishCatalogue(std::vector<InstalledApp> candidates);

nlohmann::ordered_json toJson(const std::vector<InstalledApp>& apps);

// Whether a file stem names an uninstaller, installer, updater or similar helper.
bool isAuxiliaryExecutable(std::string_view lowerStem);

// Reduces a program name to what identifies it: lower-case ASCII letters and digits, without
// a trailing architecture or language tag, a trailing version number, or a vendor prefix.
std::string canonical_app_name(std::string_view name);

} // namespace tiko::activity
