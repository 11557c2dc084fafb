#pragma once

#include "base/clock.h"
#include "host/events/event_bus.h"
#include "host/events/event_names.h"
#include "support/manual_clock.h"
#include "support/manual_task_runner.h"
#include "support/manual_timers.h"
#include "support/page_log_capture.h"
#include "support/scratch_dir.h"
#include "support/utc_zone.h"
#include "ui/settings/schedules/choice_sources.h"
#include "ui/settings/schedules/schedule_lists.h"
#include "ui/shared/database/companion_database.h"
#include "ui/shared/page/random_source.h"
#include "ui/shared/schedules/alarm_repository.h"
#include "ui/shared/schedules/reminder_repository.h"
#include "ui/shared/schedules/schedule_change.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tiko::test {

using namespace tiko::ui::schedule_editors;
using schedules::Alarm;
using schedules::Reminder;

constexpr std::int64_t kMin = 60'000;
// 2024-06-10 09:00 UTC; the rig's local time is UTC.
constexpr std::int64_t kOpened = 1'718'010'000'000;

inline std::int64_t at(int hour, int minute) {
    return kOpened + ((hour - 9) * 60 + minute) * kMin;
}

// The settings page over a scratch database: the tables, the event bus (its deliveries wait
// until drained), a clock that starts when the window opened, and the page's lists, loaded.
class EditorsRig : public ::testing::Test {
protected:
    ScratchDir dir;
    PageLogCapture log;
    db::SharedDatabase shared{dir.path(), log};
    std::shared_ptr<db::Database> db = shared.get().value();
    schedules::ReminderRepository reminderRepo{db, log};
    schedules::AlarmRepository alarmRepo{db};
    ManualClock clock{kOpened};
    ui::ManualTimers timers;
    UtcZone zone;
    ui::SeededRandom random{3};
    ManualTaskRunner tasks;
    host::EventBus bus{tasks};
    ScheduleLists lists{reminderRepo, alarmRepo, bus, clock, log};
    std::vector<host::EventBus::Payload> announced;
    ChoiceSources sources{{{"tobble", "Tobble", "bundled", std::nullopt, {"idle", "wave", "sit"}},
                           {"user:fox", "Fox", "user", std::nullopt, {"idle", "fly", "dance"}}},
                          "tobble"};

    EditorsRig() {
        bus.subscribe(events::kScheduleChanged,
                      [this](const host::EventBus::Payload& p) { announced.push_back(p); });
    }

    // Stores the alarms, then opens the page: the built-in reminders are seeded.
    void open(const std::vector<Alarm>& alarms = {}) {
        ASSERT_TRUE(alarmRepo.saveAll(alarms).ok());
        ASSERT_TRUE(lists.load().ok());
    }

    // The companion stored a schedule and said so.
    void companionAnnounces() {
        ASSERT_TRUE(bus.emit(events::kScheduleChanged,
                             schedules::scheduleChangePayload(schedules::ScheduleWriter::Companion))
                        .ok());
        tasks.drain();
    }
    // How many announcements this page sent since the last call.
    std::size_t ownAnnouncements() {
        tasks.drain();
        std::size_t n = 0;
        for (const auto& p : announced) {
            n += schedules::announcedBy(p, schedules::ScheduleWriter::Settings) ? 1 : 0;
        }
        announced.clear();
        return n;
    }
    Reminder storedReminder(const std::string& id) {
        auto found = reminderRepo.find(id);
        EXPECT_TRUE(found.ok() && found.value()) << "no stored reminder " << id;
        return found.ok() && found.value() ? found.value()->record : Reminder{};
    }
    Alarm storedAlarm(const std::string& id) {
        auto found = alarmRepo.find(id);
        EXPECT_TRUE(found.ok() && found.value()) << "no stored alarm " << id;
        return found.ok() && found.value() ? found.value()->record : Alarm{};
    }
    std::int64_t sortOrderOf(const char* table, const std::string& id) {
        auto rows =
            db->select(std::string("SELECT sort_order FROM ") + table + " WHERE id = $1", {id});
        EXPECT_TRUE(rows.ok() && rows.value().size() == 1);
        return rows.value()[0]["sort_order"].get<std::int64_t>();
    }
    // From now on the table refuses `change` ("DELETE" or "UPDATE") with "rows are kept".
    void refuse(const char* change, const char* table) {
        ASSERT_TRUE(db->executeScript(std::string("CREATE TRIGGER refuse_") + change + " BEFORE " +
                                      change + " ON " + table +
                                      " BEGIN SELECT RAISE(ABORT, 'rows are kept'); END;")
                        .ok());
    }
};

// The card with this id in a section's view, the new card included.
template <typename SectionView>
auto cardIn(const SectionView& view, const std::string& id) {
    if (view.newCard && view.newCard->frame.id == id) {
        return *view.newCard;
    }
    for (const auto& card : view.cards) {
        if (card.frame.id == id) {
            return card;
        }
    }
    ADD_FAILURE() << "no card " << id;
    return typename decltype(view.cards)::value_type{};
}

} // namespace tiko::test
