#pragma once

#include "base/clock.h"
#include "base/result.h"
#include "settings_rows.h"
#include "ui/shared/characters/avatar_registry.h"
#include "ui/shared/database/companion_database.h"
#include "ui/shared/displays/monitor.h"
#include "ui/shared/schedules/alarm.h"
#include "ui/shared/schedules/reminder.h"
#include "ui/shared/settings/settings_store.h"

#include <memory>
#include <vector>

namespace tiko::ui::settings_page {

// Everything the page reads when it opens.
struct OpenedPage {
    std::shared_ptr<db::Database> database;
    std::unique_ptr<settings::SettingsStore> store;
    std::vector<schedules::Reminder> reminders;
    std::vector<schedules::Alarm> alarms;
    PageFacts facts;
};

struct PageOpeningPorts {
    db::SharedDatabase& database;
    settings::SettingsBroadcaster& broadcaster;
    PageLogSink& sink;
    MonitorSource& monitors;
    AvatarRegistry& avatars;
    const Clock& clock;
    settings::SettingsStore::Scheduler scheduler;
};

// Opens the settings store, loads the reminders (seeding the built-in ones into an empty
// table) and the alarms, and reads the displays and avatars once. The first failure of the
// store, the schedules or the displays fails the opening; avatars that cannot be listed leave
// the list empty.
Result<OpenedPage> openSettingsPage(const PageOpeningPorts& ports);

} // namespace tiko::ui::settings_page
