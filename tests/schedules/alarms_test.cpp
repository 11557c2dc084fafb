/*
 * Checks alarms from scheduling through ringing to storage, against a clock the test moves by
 * hand. The scheduler cases share one path: reschedule works out nextTrigger for a local time,
 * restore hands the alarms to an AlarmScheduler, the clock is moved, and takeDue returns what is
 * due while it moves on or switches off the alarms it has dealt with. Expected instants are built
 * from local times, so the same case holds in each zone of the suite. The remaining cases cover a
 * daylight saving change, the repair of stored rows and the wording of announcements.
 */
#include "base/clock.h"
#include "database/storage_test_support.h"
#include "schedules/zone_guard.h"
#include "support/manual_clock.h"
#include "ui/shared/database/companion_database.h"
#include "ui/shared/schedules/alarm_repository.h"
#include "ui/shared/schedules/alarm_scheduler.h"
#include "ui/shared/schedules/time_of_day.h"

#include <gtest/gtest.h>

namespace tiko::schedules {
namespace {

using testing::CollectingSink;
using testing::localMs;
using testing::ZoneGuard;

// Every case runs on an ordinary winter and summer day in each zone.
class AlarmsInZone : public ::testing::TestWithParam<const char*> {
protected:
    // Declared first because members are built in order: the zone is in force before tz and the
    // rest exist, and it outlasts them when the fixture is torn down.
    ZoneGuard zone{GetParam()};
    SystemTimeZone tz;
    CollectingSink sink;
    ManualClock clock;

    // Scheduled from 06:00 on the given day of January 2024, so nextTrigger is 07:00 that same
    // day. Cases that play in July call reschedule again with a July time, which replaces this
    // trigger; the day passed in then no longer matters.
    Alarm sevenOClock(int day, bool daily, int lead = 5) {
        Alarm a;
        a.id = "alarm-7";
        a.label = "Stand-up";
        a.atMinutes = 7 * 60;
        a.repeatDaily = daily;
        a.leadMinutes = lead;
        reschedule(a, localMs(2024, 1, day, 6, 0), tz);
        return a;
    }
    // Counts one kind of moment, so that a warning returned in the same batch does not disturb a
    // check on rings.
    static int count(const std::vector<AlarmScheduler::Due>& due, AlarmScheduler::Moment m) {
        return static_cast<int>(
            std::count_if(due.begin(), due.end(), [&](const auto& d) { return d.moment == m; }));
    }
};

TEST_P(AlarmsInZone, WarningThenAlarmThenTomorrowOrOff) {
    for (const bool daily : {true, false}) {
        // The one manual clock is passed for both clock parameters. The scheduler is new for each
        // value of daily, so nothing carries over from the repeating run to the one-time run.
        AlarmScheduler s(clock, clock, tz, sink);
        clock.set(localMs(2024, 1, 15, 6, 0));
        s.restore({sevenOClock(15, daily)});
        // The next event is the warning at 06:55, 55 minutes away, yet the wait is cut to 30
        // seconds. At 06:54:59 the real distance of 1000 ms is below that cap and comes through
        // unchanged.
        EXPECT_EQ(s.sleepMs(), 30'000);
        clock.set(localMs(2024, 1, 15, 6, 54, 59));
        EXPECT_TRUE(s.takeDue().empty());
        EXPECT_EQ(s.sleepMs(), 1000);
        clock.set(localMs(2024, 1, 15, 6, 55));
        auto due = s.takeDue();
        ASSERT_EQ(due.size(), 1u);
        EXPECT_EQ(due[0].moment, AlarmScheduler::Moment::Lead);
        EXPECT_EQ(alarmWarningAnnouncement(due[0].alarm).title, "Stand-up (in 5 min)");
        // A second check at the same instant must stay empty, otherwise a polling loop would
        // repeat the warning until 07:00.
        EXPECT_TRUE(s.takeDue().empty());
        clock.set(localMs(2024, 1, 15, 7, 0));
        due = s.takeDue();
        ASSERT_EQ(due.size(), 1u);
        EXPECT_EQ(due[0].moment, AlarmScheduler::Moment::Alarm);
        const Alarm& after = s.alarms()[0];
        EXPECT_EQ(after.lastTriggered, clock.nowMs());
        // A daily alarm moves to 07:00 on the next day and has leadDone cleared, so that
        // tomorrow's warning can be given. A one-time alarm is switched off and keeps the trigger
        // it rang at.
        if (daily) {
            EXPECT_TRUE(after.enabled);
            EXPECT_EQ(after.nextTrigger, localMs(2024, 1, 16, 7, 0));
            EXPECT_FALSE(after.leadDone);
        } else {
            EXPECT_FALSE(after.enabled);
            EXPECT_EQ(after.nextTrigger, localMs(2024, 1, 15, 7, 0));
        }
    }
}

// The warning was due at 06:55 and only ten seconds remain at the first check. It is marked as
// done without being returned, and the alarm itself still rings at 07:00. Compare the 12:10 alarm
// further down, whose warning is also overdue but is shown because ten minutes are left.
TEST_P(AlarmsInZone, StartingTenSecondsBeforeGivesNoWarning) {
    AlarmScheduler s(clock, clock, tz, sink);
    clock.set(localMs(2024, 7, 10, 6, 59, 50));
    Alarm a = sevenOClock(15, true);
    reschedule(a, clock.nowMs(), tz);
    s.restore({a});
    EXPECT_TRUE(s.takeDue().empty());
    EXPECT_TRUE(s.alarms()[0].leadDone);
    clock.set(localMs(2024, 7, 10, 7, 0));
    auto due = s.takeDue();
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].moment, AlarmScheduler::Moment::Alarm);
}

TEST_P(AlarmsInZone, StartingLateRingsWithinTheGraceOtherwiseSkips) {
    struct Case {
        int minute;
        bool daily;
        bool rings;
        std::int64_t nextTrigger; // expected afterwards
    };
    // Four minutes late still rings and twenty does not. Together with the clock-jump rows below,
    // where 07:08 is already too late, this places the end of the grace between four and eight
    // minutes. A one-time alarm keeps its old trigger in both outcomes.
    const Case cases[] = {
        {4, true, true, localMs(2024, 7, 11, 7, 0)},
        {4, false, true, localMs(2024, 7, 10, 7, 0)},
        {20, false, false, localMs(2024, 7, 10, 7, 0)},
    };
    for (const auto& c : cases) {
        AlarmScheduler s(clock, clock, tz, sink);
        Alarm a = sevenOClock(15, c.daily);
        reschedule(a, localMs(2024, 7, 10, 6, 0), tz);
        // Treats the 06:55 warning as already given, so the rows are about the alarm alone.
        a.leadDone = true;
        clock.set(localMs(2024, 7, 10, 7, c.minute));
        s.restore({a});
        auto due = s.takeDue();
        EXPECT_EQ(count(due, AlarmScheduler::Moment::Alarm), c.rings ? 1 : 0) << c.minute;
        EXPECT_EQ(s.alarms()[0].nextTrigger, c.nextTrigger) << c.minute;
        // Being enabled afterwards depends on daily alone: a one-time alarm is switched off
        // whether it rang at 07:04 or was skipped at 07:20.
        EXPECT_EQ(s.alarms()[0].enabled, c.daily) << c.minute;
    }
    // The sink is shared by the three rows; this line stems from the last one, checked at 07:20.
    EXPECT_TRUE(sink.contains("[REMINDER] Alarm \"Stand-up\" was 20 min late; skipping it"));
}

TEST_P(AlarmsInZone, AfterTheClockIsSetAlarmsFollowTheLocalTimeAndPassedOnesKeepTheGrace) {
    // An alarm at 07:00 with a 5-minute warning, set up on 10 July, checked once, then the clock
    // is set and it is checked again.
    struct Row {
        bool daily;
        int setUpHour;
        int checkedHour, checkedMinute;
        std::int64_t jumpSeconds;
        // What followClockJump is expected to return: whether an alarm was given a new time, not
        // whether the clock jumped. The rows with 180, 600 and 1800 seconds are jumps of over a
        // minute and still expect false.
        bool moved;
        int rings;
        int nextDay; // of July, at 07:00
    };
    // Traced for the first row: the check at 07:00 rings and moves the alarm to 11 July, the jump
    // puts the clock at 05:00, and 07:00 on 10 July lies ahead again, so the trigger returns to
    // that day. In the fourth row 06:58 plus 180 seconds gives 07:01, inside the grace; in the
    // fifth, 600 seconds give 07:08, outside it.
    const Row rows[] = {
        {true, 6, 7, 0, -2 * 3600, true, 0, 10}, // rang, set back two hours: rings again today
        {true, 6, 7, 0, -30, false, 0, 11},      // half a minute is no jump
        {true, 6, 7, 0, -61, true, 0, 10},
        {true, 6, 6, 58, 180, false, 1, 11},        // forward into the grace: rings late
        {true, 6, 6, 58, 600, false, 0, 11},        // forward past the grace: skipped
        {false, 10, 10, 0, -4 * 3600, true, 0, 10}, // set at 10:00 for tomorrow, clock was 4 h fast
        {false, 6, 6, 0, 1800, false, 0, 10},
    };
    sink.verbose = true;
    for (const Row& row : rows) {
        clock.set(localMs(2024, 7, 10, row.setUpHour, 0));
        Alarm a = sevenOClock(15, row.daily);
        reschedule(a, clock.nowMs(), tz);
        AlarmScheduler s(clock, clock, tz, sink);
        s.restore({a});
        clock.set(localMs(2024, 7, 10, row.checkedHour, row.checkedMinute));
        // The result is dropped on purpose. The call is there for its effect: in the rows checked
        // at 07:00 it rings the alarm and moves it to the next day before the clock is set.
        s.takeDue();
        clock.jump(row.jumpSeconds * 1000);
        // Called before takeDue, so that the check which follows already works with the corrected
        // times.
        EXPECT_EQ(s.followClockJump(), row.moved) << row.jumpSeconds;
        EXPECT_EQ(count(s.takeDue(), AlarmScheduler::Moment::Alarm), row.rings) << row.jumpSeconds;
        EXPECT_EQ(s.alarms()[0].nextTrigger, localMs(2024, 7, row.nextDay, 7, 0))
            << row.jumpSeconds;
    }
    // Comes from the first row, whose 7200 seconds back are reported as 120 minutes.
    EXPECT_TRUE(sink.contains("[REMINDER] The clock jumped 120 min back; alarms follow the local "
                              "time"));
}

TEST_P(AlarmsInZone, DailyAlarmMissedWhileClosedMovesOnAtRestore) {
    AlarmScheduler s(clock, clock, tz, sink);
    Alarm a = sevenOClock(15, true);
    reschedule(a, localMs(2024, 7, 10, 6, 0), tz);
    clock.set(localMs(2024, 7, 10, 7, 20));
    s.restore({a});
    // Checked before takeDue is called: restore itself moves a daily alarm that is 20 minutes
    // late. One that is four minutes late keeps its trigger through restore, so that takeDue can
    // still ring it.
    EXPECT_EQ(s.alarms()[0].nextTrigger, localMs(2024, 7, 11, 7, 0));
    EXPECT_TRUE(s.takeDue().empty());
}

TEST_P(AlarmsInZone, SleepingThroughWarningAndAlarmShowsNeither) {
    AlarmScheduler s(clock, clock, tz, sink);
    clock.set(localMs(2024, 1, 15, 6, 50));
    s.restore({sevenOClock(15, true)});
    EXPECT_TRUE(s.takeDue().empty());
    clock.set(localMs(2024, 1, 15, 8, 0)); // the computer wakes up
    EXPECT_TRUE(s.takeDue().empty());
    EXPECT_EQ(s.alarms()[0].nextTrigger, localMs(2024, 1, 16, 7, 0));
    // Nothing rang, yet lastTriggered is set to the time of the check, so the field also records
    // skipped occurrences.
    EXPECT_EQ(s.alarms()[0].lastTriggered, clock.nowMs());
    EXPECT_TRUE(sink.contains("was 60 min late; skipping it"));
}

TEST_P(AlarmsInZone, LongWarningOnANearAlarmIsShownAtTheNextCheck) {
    AlarmScheduler s(clock, clock, tz, sink);
    clock.set(localMs(2024, 7, 10, 12, 0));
    Alarm a = sevenOClock(15, false, 30);
    a.atMinutes = 12 * 60 + 10;
    reschedule(a, clock.nowMs(), tz);
    s.restore({a});
    // The warning instant is 11:40, half an hour before 12:10 and already past at noon. The wait
    // is therefore zero rather than negative, and the next check returns the warning at once.
    EXPECT_EQ(s.sleepMs(), 0);
    auto due = s.takeDue();
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].moment, AlarmScheduler::Moment::Lead);
    const auto lead = alarmWarningAnnouncement(due[0].alarm);
    EXPECT_EQ(lead.message, "Stand-up in 30 minutes.");
    // The warning expires at the alarm's own time, so it does not outlive the moment it announces.
    EXPECT_EQ(lead.expiresAt, localMs(2024, 7, 10, 12, 10));
}

TEST_P(AlarmsInZone, NewAlarmIsAnHourAheadOnAFiveMinuteStep) {
    struct Case {
        int h, m;
        int expected;
    };
    // One hour is added, then the time is rounded up to a multiple of five: 14:07 gives 15:07 and
    // then 15:10. 14:56 carries into the next hour as 16:00, 23:58 wraps past midnight to 01:00,
    // and 9:00 lands exactly on 10:00 and is not pushed further.
    for (const Case c : {Case{14, 7, 15 * 60 + 10}, Case{14, 56, 16 * 60}, Case{23, 58, 60},
                         Case{9, 0, 10 * 60}}) {
        const auto now = localMs(2024, 7, 10, c.h, c.m);
        // The 35 ends up as the last part of the id in base 36, where it is the single digit z.
        const Alarm a = makeNewAlarm(now, 35, tz);
        EXPECT_EQ(a.atMinutes, c.expected) << c.h << ":" << c.m;
        EXPECT_EQ(a.nextTrigger, nextOccurrence(c.expected, now, tz));
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // prefix test.
        EXPECT_EQ(a.id.rfind("alarm-", 0), 0u);
        EXPECT_EQ(a.id.substr(a.id.size() - 2), "-z");
        EXPECT_EQ(a.leadMinutes, 5);
        EXPECT_FALSE(a.repeatDaily);
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, so Europe/Berlin would
// become Europe_Berlin. The cast is needed because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Zones, AlarmsInZone, ::testing::ValuesIn(testing::kZones),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                             std::string name = p.param;
                             for (auto& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

// Berlin puts its clocks forward in the night to 31 March 2024. The alarm rings at 07:00 on 30
// March, 31 March and 1 April, so the first gap is 23 hours and the second 24. Adding a fixed 24
// hours would ring at 08:00 on the second day.
TEST(AlarmDaylightSaving, DailyAlarmKeepsItsWallClockTimeAcrossTheChange) {
    ZoneGuard zone("Europe/Berlin");
    SystemTimeZone tz;
    CollectingSink sink;
    ManualClock clock(localMs(2024, 3, 30, 6, 0));
    AlarmScheduler s(clock, clock, tz, sink);
    Alarm a;
    a.id = "a";
    a.atMinutes = 7 * 60;
    a.repeatDaily = true;
    // Without a warning, each trigger instant yields exactly one due entry.
    a.leadMinutes = 0;
    reschedule(a, clock.nowMs(), tz);
    s.restore({a});
    std::vector<std::int64_t> rang;
    for (int i = 0; i < 3; ++i) {
        clock.set(s.alarms()[0].nextTrigger);
        ASSERT_EQ(s.takeDue().size(), 1u);
        rang.push_back(clock.nowMs());
    }
    EXPECT_EQ(rang[1] - rang[0], 23 * 3'600'000LL);
    EXPECT_EQ(rang[2] - rang[1], 24 * 3'600'000LL);
    EXPECT_EQ(toLocal(rang[1], tz).hour, 7);
}

TEST(AlarmRows, RepairOnReadAndWholeRowWrites) {
    testing::ScratchDir dir;
    CollectingSink sink;
    db::SharedDatabase shared(dir.path(), sink);
    auto db = shared.get().value();
    // Raw SQL puts in values of the wrong type or out of range, which the repository then has to
    // repair on reading.
    ASSERT_TRUE(
        db->executeScript("INSERT INTO alarms (id, label, enabled, at_minutes, repeat_daily, "
                          "lead_minutes, next_trigger, lead_done, sort_order, animation) VALUES "
                          "('b', '', 2, -1, 5, 800, 'soon', 0, 0, '  '),"
                          "('a', 'Tea', 0, 1500, 0, 'x', 99, 3, 0, NULL),"
                          "('c', 'Late', 1, 10, 1, 2.5, 1, 0, -1, 'dance')")
            .ok());
    AlarmRepository repo(db);
    auto list = repo.loadAll().value();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].id, "c"); // sort order first
    EXPECT_EQ(list[0].leadMinutes, 3);
    // Ties in sort order are broken by the raw column, not by the repaired value. After repair b
    // is at 1439 and a at 60, which would give the opposite order.
    const Alarm& b = list[1]; // then minutes as stored: -1 before 1500
    EXPECT_EQ(b.id, "b");
    EXPECT_EQ(b.label, "Alarm");
    EXPECT_EQ(b.atMinutes, 1439);
    EXPECT_TRUE(b.enabled);
    EXPECT_TRUE(b.repeatDaily);
    EXPECT_EQ(b.leadMinutes, 720);
    EXPECT_EQ(b.nextTrigger, 0);
    // The blank animation is kept as stored; the fallback to "surprised" happens when the
    // announcement is built.
    EXPECT_EQ(b.animation, "  ");
    EXPECT_EQ(alarmAnnouncement(b, 5).animation, "surprised");
    EXPECT_EQ(alarmAnnouncement(b, 5).message, "Alarm \xE2\x80\x94 it's time.");
    const Alarm& a = list[2];
    EXPECT_EQ(a.id, "a");
    // Minutes wrap around the day: 1500 - 1440 = 60, and -1 became 1439 above. Lead minutes are
    // clamped instead, 800 to 720, and text that is no number becomes 0.
    EXPECT_EQ(a.atMinutes, 60);
    EXPECT_FALSE(a.enabled);
    EXPECT_EQ(a.leadMinutes, 0);
    EXPECT_TRUE(a.leadDone);
    EXPECT_EQ(a.nextTrigger, 99);
    EXPECT_FALSE(a.animation);
    EXPECT_EQ(alarmAnnouncement(list[0], 5).animation, "dance");
    // Five minutes after the instant passed in: 5 + 300'000 ms.
    EXPECT_EQ(alarmAnnouncement(list[0], 5).expiresAt, 300'005);
    EXPECT_EQ(alarmAnnouncement(list[0], 5).priority, 40);

    // saveAll numbers the rows by their place in the list, so -1, 0, 0 become 0, 1, 2. The
    // repaired values reach the table as well.
    ASSERT_TRUE(repo.saveAll(list).ok());
    auto rows = db->select("SELECT id, sort_order, at_minutes, enabled, lead_done, message, "
                           "animation FROM alarms ORDER BY sort_order");
    EXPECT_EQ(db::Row(rows.value()).dump(),
              R"([{"id":"c","sort_order":0,"at_minutes":10,"enabled":1,"lead_done":0,)"
              R"("message":"","animation":"dance"},{"id":"b","sort_order":1,"at_minutes":1439,)"
              R"("enabled":1,"lead_done":0,"message":"","animation":"  "},{"id":"a",)"
              R"("sort_order":2,"at_minutes":60,"enabled":0,"lead_done":1,"message":"",)"
              R"("animation":null}])");
    ASSERT_TRUE(repo.remove("a").ok());
    EXPECT_EQ(repo.loadAll().value().size(), 2u);
}

TEST(AlarmRows, OneMinuteWarningSpeaksInTheSingular) {
    Alarm a;
    a.id = "x";
    a.label = "  ";
    a.leadMinutes = 1;
    EXPECT_EQ(alarmWarningAnnouncement(a).message, "Alarm in 1 minute.");
    EXPECT_EQ(alarmWarningAnnouncement(a).key, "alarm:x:lead");
    // With no lead time there is no warning instant, so nothing would be scheduled. The title
    // builder still accepts such an alarm and uses one minute as its lowest figure.
    a.leadMinutes = 0;
    EXPECT_EQ(alarmWarningAnnouncement(a).title, "Alarm (in 1 min)");
    EXPECT_FALSE(warningInstant(a));
}

} // namespace
} // namespace tiko::schedules
