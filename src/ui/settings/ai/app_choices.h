#pragma once

#include "installed_apps.h"

#include <string>
#include <string_view>
#include <vector>

namespace tiko::ui::settings_ai {

// What an application choice can hold: its empty entry, the rule's keyword instead of a
// program ("legacy"), or a program by its id.
struct AppPick {
    enum class Kind { None, Legacy, App };
    Kind kind = Kind::None;
    std::string appId; // Kind::App only

    static AppPick none() { return {}; }
    static AppPick legacy() { return {Kind::Legacy, {}}; }
    static AppPick app(std::string id) { return {Kind::App, std::move(id)}; }
    bool operator==(const AppPick&) const = default;
};

struct AppChoice {
    AppPick pick;
    std::string label;
    bool operator==(const AppChoice&) const = default;
};

// The exclusion choice: "Choose an installed app…", then the programs matching the filter.
std::vector<AppChoice> exclusionChoices(const std::vector<InstalledApp>& apps,
                                        std::string_view filter);

// A chosen program as a chip: its label and the remove button's accessible name.
struct ExclusionChip {
    std::string appId;
    std::string label;
    std::string removeName;
    bool operator==(const ExclusionChip&) const = default;
};

// The program entries of `ai.excludedApps`, labelled from the catalogue where it knows them.
std::vector<ExclusionChip> exclusionChips(const std::vector<std::string>& excluded,
                                          const std::vector<InstalledApp>& apps);

} // namespace tiko::ui::settings_ai
