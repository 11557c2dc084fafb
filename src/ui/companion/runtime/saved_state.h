#pragma once

#include "host/events/event_bus.h"
#include "position_store.h"
#include "ui/companion/reminders/reminder_director.h"
#include "ui/shared/database/companion_database.h"
#include "ui/shared/settings/settings_broadcaster.h"
#include "ui/shared/settings/settings_repository.h"
#include "ui/shared/settings/settings_store.h"

#include <memory>

namespace tiko::ui {

// What the page keeps between runs, opened once the page runs: the settings, where the
// character last rested, and the reminders and alarms (reloaded whenever another window edits
// them). Whatever opened before a failing step stays in use.
class SavedState {
public:
    SavedState(db::SharedDatabase& database, settings::SettingsBroadcaster& broadcaster,
               host::EventBus& bus, TimerService& timers, const Clock& clock, PageLogSink& sink);
    ~SavedState();
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

    // Opens the database, the position store and the settings store.
    Status openSettings();
    // The last resting place, when one is stored.
    Result<std::optional<settings::SavedPosition>> lastPosition();
    // Hands the stored reminders and alarms to the director and keeps them in step with edits
    // made in the settings window, both ways.
    Status adoptSchedules(ReminderDirector& director);
    // Writes the waiting position and lets go of the stores.
    void dispose();

    settings::SettingsStore* settings() const { return settings_.get(); }
    PositionStore* positions() const { return positions_.get(); }

private:
    void reloadSchedules(ReminderDirector& director);

    db::SharedDatabase& database_;
    settings::SettingsBroadcaster& broadcaster_;
    host::EventBus& bus_;
    TimerService& timers_;
    const Clock& clock_;
    PageLogSink& sink_;
    PageLogger log_;
    std::shared_ptr<db::Database> db_;
    std::unique_ptr<settings::SettingsRepository> repository_;
    std::unique_ptr<PositionStore> positions_;
    std::unique_ptr<settings::SettingsStore> settings_;
    std::shared_ptr<schedules::ReminderRepository> reminders_;
    std::shared_ptr<schedules::AlarmRepository> alarms_;
    host::EventBus::SubscriptionId scheduleSubscription_ = 0;
};

} // namespace tiko::ui
