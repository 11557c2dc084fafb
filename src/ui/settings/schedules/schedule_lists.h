#pragma once

#include "base/clock.h"
#include "base/result.h"
#include "host/events/event_bus.h"
#include "ui/shared/logger/page_logger.h"
#include "ui/shared/page/listeners.h"
#include "ui/shared/schedules/alarm_repository.h"
#include "ui/shared/schedules/reminder_repository.h"

#include <functional>
#include <vector>

namespace tiko::ui::schedule_editors {

// The settings page's reminder and alarm lists, for as long as the page lives. They follow the
// tables: when the companion announces that it wrote a schedule (a reminder fired, an alarm
// rang), both are read again and the listeners told. This page's own writes go through the
// editors, which change the lists in place and announce them here. The sections' editors
// follow the lists, so the lists outlive them.
class ScheduleLists {
public:
    ScheduleLists(schedules::ReminderRepository& reminders, schedules::AlarmRepository& alarms,
                  host::EventBus& bus, const Clock& clock, PageLogSink& sink);
    ~ScheduleLists();
    ScheduleLists(const ScheduleLists&) = delete;
    ScheduleLists& operator=(const ScheduleLists&) = delete;

    // Reads both tables, seeding the built-in reminders into an empty one, and tells the
    // listeners. On failure the lists stay as they were.
    Status load();

    const std::vector<schedules::Reminder>& reminders() const { return reminders_; }
    std::vector<schedules::Reminder>& reminders() { return reminders_; }
    const std::vector<schedules::Alarm>& alarms() const { return alarms_; }
    std::vector<schedules::Alarm>& alarms() { return alarms_; }

    // "schedule-changed", after each of this page's writes and deletes.
    void announce();

    // Told after the lists were read again, as after another page's write. Returns the
    // function that removes the listener.
    std::function<void()> subscribe(std::function<void()> listener);

private:
    void reloadForOtherWriter(const host::EventBus::Payload& payload);

    schedules::ReminderRepository& reminderRepository_;
    schedules::AlarmRepository& alarmRepository_;
    host::EventBus& bus_;
    const Clock& clock_;
    PageLogger log_;
    host::EventBus::SubscriptionId subscription_ = 0;
    std::vector<schedules::Reminder> reminders_;
    std::vector<schedules::Alarm> alarms_;
    Listeners<> listeners_;
};

} // namespace tiko::ui::schedule_editors
