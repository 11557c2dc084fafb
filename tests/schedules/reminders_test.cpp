/*
 * Checks reminders in storage and in the scheduler, with a manual clock and a scratch database for
 * each test. The repository seeds the built-in reminders, repairs stored values on reading, and
 * can write whole rows or just the times. The scheduler takes a list through restore or
 * replaceAll, and takeDue then returns what is due and starts the next interval from the current
 * time. Reminders follow intervals rather than times of day, so a changed clock is handled by
 * keeping each one due within one interval.
 */
#include "base/clock.h"
#include "database/storage_test_support.h"
#include "support/manual_clock.h"
#include "ui/shared/database/companion_database.h"
#include "ui/shared/schedules/reminder_repository.h"
#include "ui/shared/schedules/reminder_scheduler.h"

#include <gtest/gtest.h>

namespace tiko::schedules {
namespace {

using testing::CollectingSink;
using testing::ScratchDir;

constexpr std::int64_t kMin = 60'000;
constexpr std::int64_t kStart = 1'718'000'000'000; // a fixed instant

// The member order matters: the database needs the directory and the sink, the repository needs
// the open database, and the scheduler needs the clock.
class Reminders : public ::testing::Test {
protected:
    ScratchDir dir;
    CollectingSink sink;
    db::SharedDatabase shared{dir.path(), sink};
    std::shared_ptr<db::Database> db = shared.get().value();
    ReminderRepository repo{db, sink};
    ManualClock clock{kStart};
    ReminderScheduler scheduler{clock, sink};

    // Starts from a custom reminder, so fields not set here have their normal defaults. The title
    // equals the id, which lets a later check tell whether the title was overwritten.
    Reminder reminder(const char* id, double interval, std::int64_t next, bool enabled = true) {
        Reminder r = makeCustomReminder(kStart, 1);
        r.id = id;
        r.title = id;
        r.intervalMinutes = interval;
        r.nextTrigger = next;
        r.enabled = enabled;
        return r;
    }
};

// The second load passes a later time, kStart + 999, and must still return equal reminders. That
// shows existing rows are read back and not seeded or rescheduled again.
TEST_F(Reminders, FirstLoadSeedsTheFourBuiltInsOneIntervalAhead) {
    auto list = repo.loadOrSeed(kStart);
    ASSERT_TRUE(list.ok()) << list.error();
    ASSERT_EQ(list.value().size(), 4u);
    const char* ids[] = {"water", "eyes", "stand", "stretch"};
    const double intervals[] = {45, 20, 60, 90};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& r = list.value()[i];
        EXPECT_EQ(r.id, ids[i]);
        EXPECT_EQ(r.kind, ids[i]);
        EXPECT_EQ(r.nextTrigger, kStart + static_cast<std::int64_t>(intervals[i]) * kMin);
        EXPECT_FALSE(r.lastTriggered);
        // The last of the four, stretch, is seeded switched off.
        EXPECT_EQ(r.enabled, i != 3);
    }
    EXPECT_EQ(list.value()[0].followUpAnimation, "drink");
    // A second load reads the rows back as they were seeded.
    auto again = repo.loadOrSeed(kStart + 999);
    EXPECT_EQ(again.value(), list.value());
    auto order = db->select("SELECT id, sort_order FROM reminders ORDER BY sort_order");
    EXPECT_EQ(db::Row(order.value()).dump(),
              R"([{"id":"water","sort_order":0},{"id":"eyes","sort_order":1},)"
              R"({"id":"stand","sort_order":2},{"id":"stretch","sort_order":3}])");
}

// The rows show the limits applied on reading: intervals from 0.1 to 1440 minutes and bubbles from
// 2 to 120 seconds. Text in place of a number gives the lower limit in both. Instants are rounded,
// 12.4 to 12 and 99.6 to 100, while an unreadable last firing becomes none and an unreadable next
// trigger 0.
TEST_F(Reminders, ReadingRepairsStoredValues) {
    ASSERT_TRUE(db->executeScript(
                      "INSERT INTO reminders (id, kind, title, message, enabled, "
                      "interval_minutes, animation, follow_up_animation, bubble_seconds, sound, "
                      "last_triggered, next_trigger, sort_order, avatar_id) VALUES "
                      "('a', 'nap', 'A', 'm', 7, 0, '', '', 500, '', 'x', 'soon', 0, NULL),"
                      "('b', 'focus', 'B', 'm', 0, 'often', 'wave', 'drink', 'long', 'ding.wav',"
                      " 12.4, 99.6, 1, 'user:fox'),"
                      "('c', 'eyes', 'C', 'm', 1, 5000, 'x', NULL, 1, NULL, NULL, 5, 2, NULL)")
                    .ok());
    auto list = repo.loadOrSeed(kStart).value();
    // Three rows and no more: a table that already has reminders is not topped up with the
    // built-in ones.
    ASSERT_EQ(list.size(), 3u);
    const Reminder& a = list[0];
    // An unknown kind falls back to custom, whereas focus in the next row is known and kept.
    EXPECT_EQ(a.kind, "custom");
    EXPECT_TRUE(a.enabled);
    EXPECT_EQ(a.intervalMinutes, 0.1);
    EXPECT_EQ(a.animation, "happy");
    EXPECT_FALSE(a.followUpAnimation);
    EXPECT_FALSE(a.sound);
    EXPECT_EQ(a.bubbleSeconds, 120);
    EXPECT_FALSE(a.lastTriggered);
    EXPECT_EQ(a.nextTrigger, 0);
    const Reminder& b = list[1];
    EXPECT_EQ(b.kind, "focus");
    EXPECT_FALSE(b.enabled);
    EXPECT_EQ(b.intervalMinutes, 0.1);
    EXPECT_EQ(b.followUpAnimation, "drink");
    EXPECT_EQ(b.sound, "ding.wav");
    EXPECT_EQ(b.avatarId, "user:fox");
    EXPECT_EQ(b.bubbleSeconds, 2);
    EXPECT_EQ(b.lastTriggered, 12);
    EXPECT_EQ(b.nextTrigger, 100);
    EXPECT_EQ(list[2].intervalMinutes, 1440);
    EXPECT_EQ(list[2].bubbleSeconds, 2);
}

TEST_F(Reminders, SaveWritesWholeRowsAndScheduleWriteBackOnlyTheTimes) {
    Reminder r = reminder("custom-x", 0.15, kStart + 9000);
    r.sound = "ding";
    ASSERT_TRUE(repo.save(r, 7).ok());
    // Saving schedules must leave this title alone. Otherwise a firing could overwrite an edit
    // with the older text the scheduler holds in memory.
    r.title = "changed in memory only";
    // Sets the last firing to the given time and the next trigger one interval after it; the list
    // is then stored with both times.
    markFired(r, kStart + 1);
    ASSERT_TRUE(repo.saveSchedules({r}).ok());
    auto row = db->select("SELECT * FROM reminders").value().at(0);
    EXPECT_EQ(row["title"], "custom-x");
    EXPECT_EQ(row["last_triggered"], kStart + 1);
    EXPECT_EQ(row["next_trigger"], kStart + 1 + 9000); // 0.15 min, rounded to whole ms
    EXPECT_EQ(row["sort_order"], 7);
    EXPECT_EQ(row["enabled"], 1);
    EXPECT_EQ(row["follow_up_animation"], nullptr);
    ASSERT_TRUE(repo.remove("custom-x").ok());
    EXPECT_TRUE(db->select("SELECT * FROM reminders").value().empty());
}

// At nine plus 10 minutes, the late reminder starts a fresh interval and is due at 40. The one due
// at 20 lies within its 30 minutes and is kept. The one at 80 is 70 minutes away, more than its
// interval allows, so it is pulled in to 40 as well.
TEST_F(Reminders, RestartAfterTheDueTimeStartsTheCycleAgainWithoutAnnouncing) {
    const std::int64_t nine = kStart;
    clock.set(nine + 10 * kMin);
    // "set back" was stored before the clock was set back by an hour.
    scheduler.restore({reminder("late", 30, nine), reminder("ahead", 30, nine + 20 * kMin),
                       reminder("set back", 30, nine + 80 * kMin)});
    EXPECT_EQ(scheduler.reminders()[0].nextTrigger, nine + 40 * kMin);
    EXPECT_EQ(scheduler.reminders()[1].nextTrigger, nine + 20 * kMin);
    EXPECT_EQ(scheduler.reminders()[2].nextTrigger, nine + 40 * kMin);
    EXPECT_TRUE(scheduler.takeDue().empty());
}

TEST_F(Reminders, DueOnesFireOnceEvenAfterALongSleepAndDisabledOnesMoveOnQuietly) {
    scheduler.replaceAll({reminder("on", 20, kStart + 20 * kMin),
                          reminder("off", 20, kStart + 20 * kMin, false),
                          reminder("later", 60, kStart + 60 * kMin)});
    clock.set(kStart + 20 * kMin);
    auto due = scheduler.takeDue();
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].id, "on");
    EXPECT_EQ(due[0].lastTriggered, kStart + 20 * kMin);
    // A disabled reminder is left out of the result but still moves on, so it does not sit overdue
    // until it is switched on again.
    EXPECT_EQ(scheduler.reminders()[1].nextTrigger, kStart + 40 * kMin);
    // The computer sleeps through several cycles: one announcement, a full interval on.
    clock.set(kStart + 200 * kMin);
    due = scheduler.takeDue();
    // The two are "on" and "later"; "off" was due too and moved on quietly. The next trigger of
    // "on" counts from now, 200 + 20 = 220, so the cycles that were slept through are not made up.
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(scheduler.reminders()[0].nextTrigger, kStart + 220 * kMin);
    EXPECT_TRUE(scheduler.takeDue().empty());
}

// Ten o'clock with 20 minutes to go becomes half past ten with 20 minutes to go: 20 + 30 = 50.
// Without the shift the reminder would be ten minutes overdue on resuming and fire at once.
TEST_F(Reminders, PauseMovesEveryReminderOnByItsLength) {
    const std::int64_t ten = kStart;
    scheduler.replaceAll({reminder("r", 30, ten + 20 * kMin)});
    clock.set(ten + 30 * kMin); // resumed at 10:30 after a pause from 10:00
    scheduler.deferAll(30 * kMin);
    EXPECT_EQ(scheduler.reminders()[0].nextTrigger, ten + 50 * kMin);
    EXPECT_TRUE(scheduler.takeDue().empty());
}

TEST_F(Reminders, AfterTheClockIsSetEachReminderIsDueWithinOneInterval) {
    // Every 45 minutes, next due at 10:45; the clock shows 10:10 when it is set.
    struct Row {
        std::int64_t jumpMin;
        bool moved;
        bool fires;
        std::int64_t nextInMin; // from the time shown after the jump
    };
    // Before the jump 35 minutes are left. Eleven minutes back makes that 46, more than the
    // 45-minute interval, so the reminder is pulled in; ten back makes exactly 45, which is
    // allowed. Twenty forward leaves 15, and 35 forward makes it due at that very moment.
    const Row rows[] = {
        {-60, true, false, 45}, // not silent until 1 h 35 from now
        {-11, true, false, 45}, {-10, false, false, 45}, {-5, false, false, 40},
        {20, false, false, 15}, {35, false, true, 45}, // a wake from sleep rings once
        {300, false, true, 45},
    };
    sink.verbose = true;
    for (const Row& row : rows) {
        clock.set(kStart);
        scheduler.replaceAll({reminder("water", 45, kStart + 45 * kMin)});
        // Moves straight to the time shown after the jump. No earlier reading is needed, since the
        // rule compares the next trigger with the present time alone.
        clock.set(kStart + 10 * kMin + row.jumpMin * kMin);
        // Runs before takeDue, as takeDue would not touch a reminder that lies too far ahead.
        EXPECT_EQ(scheduler.rescheduleBeyondInterval(), row.moved) << row.jumpMin;
        EXPECT_EQ(scheduler.takeDue().size(), row.fires ? 1u : 0u) << row.jumpMin;
        EXPECT_EQ(scheduler.reminders()[0].nextTrigger, clock.nowMs() + row.nextInMin * kMin)
            << row.jumpMin;
    }
    EXPECT_TRUE(sink.contains(
        "[REMINDER] water reminder was due more than one interval ahead; rescheduled"));
}

// With no enabled reminder the wait is the full 30 seconds; one that is switched off does not
// shorten it even when due in a second. The earliest enabled one decides, and one overdue by 5 ms
// gives 0, not a negative wait.
TEST_F(Reminders, SleepIsTheTimeToTheNextEnabledOneCappedAtThirtySeconds) {
    EXPECT_EQ(scheduler.sleepMs(), 30'000);
    scheduler.replaceAll({reminder("off", 1, kStart + 1000, false)});
    EXPECT_EQ(scheduler.sleepMs(), 30'000);
    scheduler.replaceAll({reminder("a", 1, kStart + 12'000), reminder("b", 1, kStart - 5)});
    EXPECT_EQ(scheduler.sleepMs(), 0);
    scheduler.replaceAll({reminder("a", 1, kStart + 12'000)});
    EXPECT_EQ(scheduler.sleepMs(), 12'000);
    scheduler.replaceAll({reminder("a", 1, kStart + 12'000'000)});
    EXPECT_EQ(scheduler.sleepMs(), 30'000);
}

TEST_F(Reminders, AnnouncementAndNewCustomReminder) {
    Reminder water = builtInReminders()[0];
    auto a = reminderAnnouncement(water, kStart);
    EXPECT_EQ(a.key, "reminder:water");
    EXPECT_EQ(a.title, "Drink water");
    EXPECT_EQ(a.followUpAnimation, "drink");
    EXPECT_EQ(a.sound, "reminder-chime");
    EXPECT_EQ(a.entrance, EntranceKind::InPlace);
    // Five minutes after the announcement is made. The priority of 30 that follows is lower than
    // the 40 of an alarm.
    EXPECT_EQ(a.expiresAt, kStart + 300'000);
    EXPECT_EQ(a.priority, 30);
    EXPECT_FALSE(a.avatarId);
    // A sound set on the reminder itself takes the place of the chime.
    water.sound = "bell";
    EXPECT_EQ(reminderAnnouncement(water, kStart).sound, "bell");

    const Reminder c = makeCustomReminder(1718000000000, 999999);
    // Both arguments appear in the id in base 36, the time first and the second number after it.
    // The time of day tests check the same two conversions on their own.
    EXPECT_EQ(c.id, "custom-lx8kuby8-lflr");
    EXPECT_EQ(c.title, "New reminder");
    EXPECT_EQ(c.message, "Time for a break.");
    EXPECT_EQ(c.nextTrigger, 1718000000000 + 30 * kMin);
}

} // namespace
} // namespace tiko::schedules
