/*
 * Opens the stored state in two steps and keeps it in step with other writers. The settings step
 * must come first, since it sets the database handle and the repository that the position lookup
 * and the schedule step use. The schedule step fills the director, then links it to the event bus
 * in both directions: its writes are announced, and announcements by others trigger a reload.
 */
#include "saved_state.h"

#include "host/events/event_names.h"
#include "ui/shared/schedules/alarm_repository.h"
#include "ui/shared/schedules/reminder_repository.h"
#include "ui/shared/schedules/schedule_change.h"

namespace tiko::ui {

SavedState::SavedState(db::SharedDatabase& database, settings::SettingsBroadcaster& broadcaster,
                       host::EventBus& bus, TimerService& timers, const Clock& clock,
                       PageLogSink& sink)
    : database_(database)
    , broadcaster_(broadcaster)
    , bus_(bus)
    , timers_(timers)
    , clock_(clock)
    , sink_(sink)
    , log_("APP", sink) {}

SavedState::~SavedState() {
    dispose();
}

Status SavedState::openSettings() {
    auto db = database_.get();
    if (!db) {
        return Status::failure(db.error());
    }
    db_ = db.value();
    repository_ = std::make_unique<settings::SettingsRepository>(db_, sink_);
    // The store writes through a raw pointer to the repository; repository_ is declared before
    // positions_, so it is destroyed after it.
    positions_ = std::make_unique<PositionStore>(
        [repo = repository_.get()](const settings::SavedPosition& p) {
            return repo->savePosition(p);
        },
        timers_, sink_);
    auto store = settings::SettingsStore::open(database_, broadcaster_, sink_);
    if (!store) {
        return Status::failure(store.error());
    }
    settings_ = std::move(store).value();
    return {};
}

Result<std::optional<settings::SavedPosition>> SavedState::lastPosition() {
    return repository_->loadPosition();
}

// The bus is joined last, so a failed load returns without a subscription; if only the alarms
// fail, the director already has its reminders. The subscription refers to the director, which
// must therefore live until dispose.
Status SavedState::adoptSchedules(ReminderDirector& director) {
    reminders_ = std::make_shared<schedules::ReminderRepository>(db_, sink_);
    auto reminders = reminders_->loadOrSeed(clock_.nowMs());
    if (!reminders) {
        return Status::failure(reminders.error());
    }
    director.adopt(reminders_, std::move(reminders).value());
    alarms_ = std::make_shared<schedules::AlarmRepository>(db_);
    auto alarms = alarms_->loadAll();
    if (!alarms) {
        return Status::failure(alarms.error());
    }
    director.adoptAlarms(alarms_, std::move(alarms).value());
    // The settings window shows the stored schedules, so it hears of every write of ours; we
    // pass over our own announcement, as our lists are already what was stored.
    director.onSchedulesWritten([this] {
        const Status sent =
            bus_.emit(events::kScheduleChanged,
                      schedules::scheduleChangePayload(schedules::ScheduleWriter::Companion));
        if (!sent.ok()) {
            log_.warn("Could not announce the schedule change", PageError{"Error", sent.error()});
        }
    });
    scheduleSubscription_ = bus_.subscribe(
        events::kScheduleChanged, [this, &director](const host::EventBus::Payload& payload) {
            if (!schedules::announcedBy(payload, schedules::ScheduleWriter::Companion)) {
                reloadSchedules(director);
            }
        });
    return {};
}

// Both lists are loaded before either is handed over, so if one load fails the director keeps its
// present reminders and alarms together.
void SavedState::reloadSchedules(ReminderDirector& director) {
    auto reminders = reminders_->loadOrSeed(clock_.nowMs());
    auto alarms = alarms_->loadAll();
    if (!reminders || !alarms) {
        log_.error("Could not reload the schedules after an edit",
                   PageError{"Error", !reminders ? reminders.error() : alarms.error()});
        return;
    }
    director.adoptEdits(std::move(reminders).value(), std::move(alarms).value());
    log_.info("Reloaded reminders and alarms after an edit");
}

// Unsubscribing comes first so that no announcement starts a reload during the teardown, and the
// flush must precede the position store's own dispose. The destructor calls this again after an
// explicit call; the zeroed id keeps the second run from unsubscribing twice.
void SavedState::dispose() {
    if (scheduleSubscription_ != 0) {
        bus_.unsubscribe(scheduleSubscription_);
        scheduleSubscription_ = 0;
    }
    if (positions_) {
        positions_->flush();
        positions_->dispose();
    }
    if (settings_) {
        settings_->dispose();
    }
}

} // namespace tiko::ui
