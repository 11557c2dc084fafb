#pragma once

#include "base/clock.h"
#include "ui/shared/database/companion_database.h"
#include "ui/shared/logger/page_logger.h"
#include "ui/shared/schedules/alarm.h"
#include "ui/shared/schedules/reminder.h"
#include "ui/shared/settings/settings_broadcaster.h"
#include "ui/shared/settings/settings_store.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace tiko::ui {

// What the companion page keeps between runs: its settings document (kept live), the reminders
// (seeded with the built-ins on first load) and the alarms, all read through the page's one
// shared database handle.
class SavedState {
public:
    SavedState(std::filesystem::path dataDir, settings::SettingsBroadcaster& broadcaster,
               PageLogSink& sink, const Clock& clock);

    // Loads everything; a failure anywhere is logged once and the page goes on with defaults.
    bool load();

    settings::SettingsStore* settings() const { return settings_.get(); }
    const std::vector<schedules::Reminder>& reminders() const { return reminders_; }
    const std::vector<schedules::Alarm>& alarms() const { return alarms_; }

private:
    Status loadAll();

    db::SharedDatabase database_;
    settings::SettingsBroadcaster& broadcaster_;
    PageLogSink& sink_;
    PageLogger log_;
    const Clock& clock_;
    std::unique_ptr<settings::SettingsStore> settings_;
    std::vector<schedules::Reminder> reminders_;
    std::vector<schedules::Alarm> alarms_;
};

} // namespace tiko::ui
