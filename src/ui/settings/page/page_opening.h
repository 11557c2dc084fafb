#pragma once

#include "base/result.h"
#include "settings_rows.h"
#include "ui/shared/characters/avatar_registry.h"
#include "ui/shared/database/companion_database.h"
#include "ui/shared/displays/monitor.h"
#include "ui/shared/settings/settings_store.h"

#include <memory>
#include <vector>

namespace tiko::ui::settings_page {

// Everything the page reads when it opens, but the schedules: their sections keep their own
// lists, read from the database opened here.
struct OpenedPage {
    std::shared_ptr<db::Database> database;
    std::unique_ptr<settings::SettingsStore> store;
    PageFacts facts;
};

struct PageOpeningPorts {
    db::SharedDatabase& database;
    settings::SettingsBroadcaster& broadcaster;
    PageLogSink& sink;
    MonitorSource& monitors;
    AvatarRegistry& avatars;
    settings::SettingsStore::Scheduler scheduler;
};

// Opens the settings store and reads the displays and avatars once. A failure of the store or
// the displays fails the opening; avatars that cannot be listed leave the list empty.
Result<OpenedPage> openSettingsPage(const PageOpeningPorts& ports);

} // namespace tiko::ui::settings_page
