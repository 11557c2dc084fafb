/*
 * Keeps reminders and alarms in memory for the settings page and in step with other writers. A
 * change event from elsewhere leads to load, which reads both repositories, replaces both lists
 * and tells the listeners; announce sends the same event for this page's own writes, and
 * reloadForOtherWriter ignores it when it comes back.
 */
#include "schedule_lists.h"

#include "host/events/event_names.h"
#include "ui/shared/schedules/schedule_change.h"

namespace tiko::ui::schedule_editors {

using schedules::ScheduleWriter;

ScheduleLists::ScheduleLists(schedules::ReminderRepository& reminders,
                             schedules::AlarmRepository& alarms, host::EventBus& bus,
                             const Clock& clock, PageLogSink& sink)
    : reminderRepository_(reminders)
    , alarmRepository_(alarms)
    , bus_(bus)
    , clock_(clock)
    , log_("DB", sink) {
    // The handler captures this, so the subscription has to end with the object; the destructor
    // sees to that.
    subscription_ =
        bus_.subscribe(events::kScheduleChanged, [this](const host::EventBus::Payload& payload) {
            reloadForOtherWriter(payload);
        });
}

ScheduleLists::~ScheduleLists() {
    bus_.unsubscribe(subscription_);
}

Status ScheduleLists::load() {
    // Both reads finish before either list is replaced, so a failed alarm read does not leave new
    // reminders beside old alarms.
    auto reminders = reminderRepository_.loadOrSeed(clock_.nowMs());
    if (!reminders) {
        return Status::failure(reminders.error());
    }
    auto alarms = alarmRepository_.loadAll();
    if (!alarms) {
        return Status::failure(alarms.error());
    }
    reminders_ = std::move(reminders).value();
    alarms_ = std::move(alarms).value();
    listeners_.tell();
    return {};
}

void ScheduleLists::announce() {
    const Status sent = bus_.emit(events::kScheduleChanged,
                                  schedules::scheduleChangePayload(ScheduleWriter::Settings));
    // A failed send is logged and goes no further: the caller gets no error.
    if (!sent.ok()) {
        log_.warn("Could not announce the schedule change", PageError{"Error", sent.error()});
    }
}

std::function<void()> ScheduleLists::subscribe(std::function<void()> listener) {
    return listeners_.add(std::move(listener));
}

void ScheduleLists::reloadForOtherWriter(const host::EventBus::Payload& payload) {
    // Our own writes are in the lists already.
    if (schedules::announcedBy(payload, ScheduleWriter::Settings)) {
        return;
    }
    if (const Status loaded = load(); !loaded.ok()) {
        log_.error("Could not reload the schedules after a change",
                   PageError{"Error", loaded.error()});
    }
}

} // namespace tiko::ui::schedule_editors
