#pragma once

#include "ui/shared/settings/app_settings.h"

#include <string>
#include <vector>

namespace tiko::ui {

// What the runtime tells the duo director after every avatar swap and partner load.
struct DuoConfiguration {
    settings::DuoSettings settings;
    std::string mainAvatarId; // the chosen avatar
    std::vector<std::string> mainClipNames;
    std::vector<std::string> partnerClipNames;
    std::string mainName; // the packs' display names
    std::string partnerName;
    bool partnerLoaded = false;
};

} // namespace tiko::ui
