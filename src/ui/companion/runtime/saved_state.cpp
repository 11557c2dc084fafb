#include "saved_state.h"

#include "ui/shared/schedules/alarm_repository.h"
#include "ui/shared/schedules/reminder_repository.h"

namespace tiko::ui {

SavedState::SavedState(std::filesystem::path dataDir, settings::SettingsBroadcaster& broadcaster,
                       PageLogSink& sink, const Clock& clock)
    : database_(std::move(dataDir), sink)
    , broadcaster_(broadcaster)
    , sink_(sink)
    , log_("APP", sink)
    , clock_(clock) {}

Status SavedState::loadAll() {
    auto store = settings::SettingsStore::open(database_, broadcaster_, sink_);
    if (!store) {
        return Status::failure(store.error());
    }
    settings_ = std::move(store).value();
    auto db = database_.get();
    if (!db) {
        return Status::failure(db.error());
    }
    auto reminders = schedules::ReminderRepository(db.value(), sink_).loadOrSeed(clock_.nowMs());
    if (!reminders) {
        return Status::failure(reminders.error());
    }
    reminders_ = std::move(reminders).value();
    auto alarms = schedules::AlarmRepository(db.value()).loadAll();
    if (!alarms) {
        return Status::failure(alarms.error());
    }
    alarms_ = std::move(alarms).value();
    return {};
}

bool SavedState::load() {
    if (auto s = loadAll(); !s) {
        log_.error("Could not load saved state; continuing with defaults",
                   PageError{"Error", s.error()});
        reminders_.clear();
        return false;
    }
    return true;
}

} // namespace tiko::ui
