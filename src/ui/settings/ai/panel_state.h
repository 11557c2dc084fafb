#pragma once

#include "installed_apps.h"
#include "key_status.h"
#include "status_line.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tiko::ui::settings_ai {

struct Catalogue {
    std::vector<InstalledApp> apps;
    bool scanning = false;
    bool failed = false;
};

// What the AI section holds besides the settings.
struct PanelState {
    KeyStatus keyStatus;
    std::string keyText; // the key field; never stored or logged
    bool busy = false;   // a key is being saved or cleared
    // A key command has waited on the system keyring for longer than a moment.
    bool keyringWait = false;
    StatusLine status;
    std::optional<std::int64_t> usageToday;
    std::string keywordText; // the keywords of `ai.excludedApps` as they are being edited
    Catalogue catalogue;
    std::string exclusionFilter;
    std::string ruleFilter;
};

} // namespace tiko::ui::settings_ai
