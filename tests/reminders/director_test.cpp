/*
 * Checks how reminders and alarms become announcements, on a simulated clock with the frames
 * driven by the tests. The director adopts saved records, a check timer takes what is due, stores
 * the new schedule and queues an entry, and a frame starts the next entry if the companion is not
 * busy. While hidden, alarms skip the queue and go out as notifications with sound. In these tests
 * skip() moves time without frames, which shows what the checks do alone, while frame() and
 * frames() also let entries be acted out.
 */
#include "reminders/reminder_rig.h"

#include <algorithm>

namespace tiko::test {
namespace {

// Adds helpers that compare the two places a schedule lives in: nextOf() reads the scheduler in
// memory, stored() reads the rows back from the database.
class Director : public DirectorRig {
protected:
    // Saves the records the way the settings window would have, then hands them over.
    void adoptSaved(std::vector<Reminder> reminders, std::vector<Alarm> alarms = {}) {
        // Saving comes first, so that the rows are already there when the director writes the
        // restored schedule back. A failed ASSERT leaves only this helper, not the test that
        // called it.
        ASSERT_TRUE(reminderRepo->saveAll(reminders).ok());
        ASSERT_TRUE(alarmRepo->saveAll(alarms).ok());
        director.adopt(reminderRepo, std::move(reminders));
        director.adoptAlarms(alarmRepo, std::move(alarms));
    }
    std::int64_t nextOf(const std::string& id) const {
        for (const auto& r : director.reminderScheduler().reminders()) {
            if (r.id == id) {
                return r.nextTrigger;
            }
        }
        // The failure is recorded here; the 0 only lets the calling test go on.
        ADD_FAILURE() << "no reminder " << id;
        return 0;
    }
    Reminder stored(const std::string& id) {
        const auto rows = reminderRepo->loadOrSeed(now());
        if (!rows.ok()) {
            ADD_FAILURE() << rows.error();
            return {};
        }
        for (const auto& r : rows.value()) {
            if (r.id == id) {
                return r;
            }
        }
        ADD_FAILURE() << "no stored reminder " << id;
        return {};
    }
};

TEST_F(Director, AdoptingWritesTheRestoredScheduleBack) {
    Reminder overdue = reminder("water", kStart - 5 * kMin);
    Reminder ahead = reminder("eyes", kStart + 3 * kMin);
    adoptSaved({overdue, ahead});
    // An overdue reminder restarts a full interval from now, at 30 minutes, and not at its old
    // time plus the interval, which would be 25. One that is still ahead keeps its time.
    EXPECT_EQ(stored("water").nextTrigger, kStart + 30 * kMin);
    EXPECT_EQ(stored("eyes").nextTrigger, kStart + 3 * kMin);
    EXPECT_EQ(timers.pending(), 1u) << "one check timer, however often it is set";
    // Eyes comes due at 3 minutes and expires unstarted after 5 more, and its next turn is at 33
    // minutes. Only water, due at 30, is left to be prepared.
    skip(30 * kMin);
    frames(1);
    EXPECT_EQ(prepared.size(), 1u) << "the overdue one was moved on without announcing";
}

TEST_F(Director, TheCheckFiresAtTheNextDueMoment) {
    // Being busy keeps entries in the queue, so the count shows what the check took.
    busy = true;
    adoptSaved({reminder("water", kStart + 10 * kSec)});
    // One millisecond short of the due time nothing may be queued yet.
    skip(10 * kSec - 1);
    EXPECT_EQ(director.queuedCount(), 0u);
    skip(1);
    EXPECT_EQ(director.queuedCount(), 1u);
    // The next time is counted from the due moment, plus the 30 minute interval, and the last
    // trigger is the due moment itself.
    EXPECT_EQ(stored("water").nextTrigger, kStart + 10 * kSec + 30 * kMin);
    EXPECT_EQ(stored("water").lastTriggered, kStart + 10 * kSec);
}

TEST_F(Director, AnAlarmGoesBeforeAReminderDueAtTheSameCheck) {
    adoptSaved({reminder("water", kStart + kMin)}, {alarm("wake", kStart + kMin)});
    skip(kMin);
    EXPECT_EQ(director.queuedCount(), 2u);
    // One frame starts one entry. The alarm wins although both were queued by the same check.
    frame();
    ASSERT_EQ(preparedKeys(), std::vector<std::string>{"alarm:wake"});
    EXPECT_EQ(prepared[0].entrance, schedules::EntranceKind::FromEdge);
    frames(11); // an alarm speaks 10 s
    EXPECT_EQ(finished, 1);
    // The reminder waited for the alarm to finish and starts on the following frame.
    frame();
    EXPECT_EQ(preparedKeys(), (std::vector<std::string>{"alarm:wake", "reminder:water"}));
    EXPECT_EQ(output.plays, (std::vector<std::pair<std::string, double>>{{"alarm-alert", 0.5},
                                                                         {"reminder-chime", 0.5}}));
    // Both schedules were stored as they were taken: the one-off alarm is used up.
    EXPECT_FALSE(alarmRepo->loadAll().value()[0].enabled);
    EXPECT_EQ(stored("water").nextTrigger, kStart + 31 * kMin);
}

TEST_F(Director, AnAlarmWarningComesFirstThenTheAlarm) {
    // The last argument asks for a warning 5 minutes ahead. It is announced under its own key,
    // ending in ":lead", at 5 minutes, and the alarm itself follows at 10.
    adoptSaved({}, {alarm("meeting", kStart + 10 * kMin, 5)});
    skip(5 * kMin);
    frame();
    ASSERT_EQ(preparedKeys(), std::vector<std::string>{"alarm:meeting:lead"});
    frames(10);
    skip(5 * kMin);
    frame();
    EXPECT_EQ(preparedKeys(), (std::vector<std::string>{"alarm:meeting:lead", "alarm:meeting"}));
}

// Hidden from the tray the frame loop stops but the checks go on; what was not started within
// its time is gone when the companion shows again.
TEST_F(Director, AnEntryNotStartedBeforeItExpiresIsDropped) {
    // An entry lives for less than 5 minutes. The first pass starts it 100 ms before that limit,
    // the second exactly at it.
    for (const std::int64_t hiddenMs : {5 * kMin - 100, 5 * kMin}) {
        SCOPED_TRACE(hiddenMs);
        // Taken from the current time, because the second pass begins minutes after the first.
        const std::int64_t due = now() + kMin;
        director.adoptEdits(std::vector<Reminder>{reminder("water", due)}, std::nullopt);
        prepared.clear();
        skip(kMin);
        EXPECT_EQ(director.queuedCount(), 1u);
        // The 100 ms left out here pass with the frame that follows, so the entry is judged at an
        // age of exactly hiddenMs.
        skip(hiddenMs - 100);
        frame();
        if (hiddenMs < 5 * kMin) {
            EXPECT_EQ(preparedKeys(), std::vector<std::string>{"reminder:water"});
            // Lets the announcement finish, so that the next pass starts with an idle director.
            frames(10);
        } else {
            EXPECT_TRUE(prepared.empty());
            EXPECT_FALSE(director.isPerforming());
        }
        EXPECT_EQ(director.queuedCount(), 0u);
    }
}

TEST_F(Director, TheSameReminderDueAgainWhileQueuedIsReplaced) {
    busy = true;
    // With an interval of 2 minutes it comes due at 2 and again at 4, while being busy keeps the
    // first entry waiting.
    adoptSaved({reminder("water", kStart + 2 * kMin, 2)});
    skip(2 * kMin);
    EXPECT_EQ(director.queuedCount(), 1u);
    skip(2 * kMin);
    EXPECT_EQ(director.queuedCount(), 1u);
    // Stop it coming due again: the queued entry is the second, still good after the first
    // would have expired.
    director.adoptEdits(std::vector<Reminder>{reminder("water", kStart + 60 * kMin)}, std::nullopt);
    skip(4 * kMin); // 8 minutes in: 6 after the first, 4 after the second
    busy = false;
    frame();
    EXPECT_EQ(preparedKeys(), std::vector<std::string>{"reminder:water"});
    // Time for the announcement to end and for a leftover duplicate, if there were one, to start.
    frames(10);
    frames(10);
    EXPECT_EQ(prepared.size(), 1u);
}

TEST_F(Director, PausedRemindersWaitAndMoveOnByThePauseWhileAlarmsStillRing) {
    busy = true;
    adoptSaved({reminder("water", kStart + 5 * kMin), reminder("eyes", kStart + 8 * kMin),
                reminder("stand", kStart + kMin)},
               {alarm("tea", kStart + 7 * kMin)});
    // Stand is due after one minute and gets queued, which moves its next time to 31 minutes. The
    // pause therefore begins at minute 1 with a reminder and a comment waiting.
    skip(kMin);
    director.enqueueAnnouncement(comment(now()));
    EXPECT_EQ(director.queuedCount(), 2u);
    const std::int64_t waterBefore = nextOf("water");
    const std::int64_t eyesBefore = nextOf("eyes");
    const std::int64_t standBefore = nextOf("stand");

    director.setPaused(true);
    EXPECT_TRUE(director.isPaused());
    EXPECT_EQ(director.queuedCount(), 1u) << "the queued reminder is dropped, the comment stays";
    busy = false;
    // Ten minutes of pause, from minute 1 to minute 11. Water at 5 and eyes at 8 fall inside it
    // and must not be taken; the tea alarm at 7 still rings.
    frames(10 * 60);
    EXPECT_EQ(preparedKeys(), (std::vector<std::string>{"ai:comment", "alarm:tea"}));
    EXPECT_EQ(nextOf("water"), waterBefore) << "overdue but not taken while paused";

    director.setPaused(false);
    // The second call must change nothing; shifting again would move the schedules by more than
    // the pause.
    director.setPaused(false);
    EXPECT_FALSE(director.isPaused());
    // Each reminder moves by the length of the pause, whether it fell inside it or not: water from
    // 5 to 15, eyes from 8 to 18, stand from 31 to 41.
    EXPECT_EQ(nextOf("water"), waterBefore + 10 * kMin);
    EXPECT_EQ(nextOf("eyes"), eyesBefore + 10 * kMin);
    EXPECT_EQ(nextOf("stand"), standBefore + 10 * kMin);
    // Water was due 4 minutes into the pause: now it comes 4 minutes after it.
    frames(4 * 60 - 1);
    EXPECT_EQ(prepared.size(), 2u);
    frames(1);
    EXPECT_EQ(prepared.back().key, "reminder:water");
}

// Hidden from the tray nothing is acted out: an alarm rings at its moment and goes to the
// notification area instead of waiting in the queue until it expires.
TEST_F(Director, WhileHiddenAlarmsRingAndNotifyAtOnceAndRemindersStillQueue) {
    adoptSaved({reminder("water", kStart + 6 * kMin)}, {alarm("meeting", kStart + 10 * kMin, 5)});
    director.setHidden(true);
    EXPECT_TRUE(director.isHidden());
    // No frame runs in the hidden part, so the notifications and sounds here come from the checks
    // alone.
    skip(5 * kMin);
    ASSERT_EQ(notified.size(), 1u);
    EXPECT_EQ(notified[0].key, "alarm:meeting:lead");
    EXPECT_EQ(notified[0].title, "meeting (in 5 min)");
    EXPECT_EQ(notified[0].message, "meeting in 5 minutes.");
    skip(5 * kMin);
    ASSERT_EQ(notified.size(), 2u);
    EXPECT_EQ(notified[1].key, "alarm:meeting");
    EXPECT_EQ(notified[1].title, "meeting");
    EXPECT_EQ(notified[1].message, "meeting \xE2\x80\x94 it's time.");
    EXPECT_EQ(output.plays, (std::vector<std::pair<std::string, double>>{{"alarm-alert", 0.5},
                                                                         {"alarm-alert", 0.5}}));
    director.enqueueAnnouncement(comment(now()));
    // Water was queued at 6 minutes and it is now 10, so it is still within its 5 minutes.
    EXPECT_EQ(director.queuedCount(), 2u) << "the reminder and the comment wait";
    EXPECT_FALSE(alarmRepo->loadAll().value()[0].enabled) << "the one-off alarm is used up";

    director.setHidden(false);
    frames(30);
    EXPECT_EQ(preparedKeys(), (std::vector<std::string>{"reminder:water", "ai:comment"}))
        << "the alarms that rang are not acted out again";
    EXPECT_EQ(notified.size(), 2u);

    // Shown again, an alarm takes the normal way through the queue and adds no notification.
    director.adoptEdits(std::nullopt, std::vector<Alarm>{alarm("tea", now() + kMin)});
    skip(kMin);
    frame();
    EXPECT_EQ(prepared.back().key, "alarm:tea");
    EXPECT_EQ(notified.size(), 2u);
    EXPECT_EQ(output.plays.size(), 4u) << "two alarms, the reminder chime, the tea alarm";
}

TEST_F(Director, AnAlarmWaitingWhenTheCompanionIsHiddenRingsThenWithSoundOnlyIfSoundsAreOn) {
    for (const bool soundsOn : {true, false}) {
        SCOPED_TRACE(soundsOn);
        notified.clear();
        output.plays.clear();
        sound.setEnabled(soundsOn);
        busy = true; // held by the user when the alarm came due
        // Only the alarms are handed over; the empty optional stands for no edit to the reminders.
        director.adoptEdits(std::nullopt, std::vector<Alarm>{alarm("tea", now() + kMin)});
        skip(kMin);
        EXPECT_EQ(director.queuedCount(), 1u);

        // Hiding turns the waiting alarm into a notification at once, instead of leaving it to
        // expire in the queue. The notification comes with sounds off too; only the sound depends
        // on the setting.
        director.setHidden(true);
        EXPECT_EQ(director.queuedCount(), 0u);
        ASSERT_EQ(notified.size(), 1u);
        EXPECT_EQ(notified[0].key, "alarm:tea");
        EXPECT_EQ(output.plays.size(), soundsOn ? 1u : 0u);

        director.setHidden(false);
        busy = false;
        // The alarm has already rung, so showing the companion again must neither act it out nor
        // notify a second time.
        frames(15);
        EXPECT_TRUE(prepared.empty());
        EXPECT_EQ(notified.size(), 1u);
    }
}

TEST_F(Director, FailedWritesWarnAndTheScheduleGoesOn) {
    // Without the tables each write fails. The records are then adopted directly, because
    // adoptSaved() would fail its own assertions when saving.
    ASSERT_TRUE(db->executeScript("DROP TABLE reminders; DROP TABLE alarms;").ok());
    busy = true;
    director.adopt(reminderRepo, {reminder("water", kStart - kMin)});
    director.adoptAlarms(alarmRepo, {alarm("tea", kStart + 30 * kMin)});
    EXPECT_TRUE(log.contains("[REMINDER] Could not persist restored reminder schedule Error: "));
    // Restoring moved water to 30 minutes, the same moment as tea, so one check takes both and has
    // to report two failed writes.
    skip(30 * kMin);
    EXPECT_TRUE(log.contains("[REMINDER] Could not persist alarm schedule Error: "));
    EXPECT_TRUE(log.contains("[REMINDER] Could not persist reminder schedule Error: "));
    EXPECT_EQ(director.queuedCount(), 2u);
    // The schedules in memory move on although nothing could be stored, so the same entries are
    // not taken again at the next check.
    EXPECT_EQ(nextOf("water"), kStart + 60 * kMin);
    EXPECT_FALSE(director.alarmScheduler().alarms()[0].enabled);
}

TEST_F(Director, ACheckThatStoresSchedulesSaysSoOnce) {
    int told = 0;
    // Registered before the records are adopted; the count of 0 further down shows that writing
    // the restored schedule back is not reported.
    director.onSchedulesWritten([&] { ++told; });
    busy = true;
    Reminder off = reminder("stretch", kStart + kMin);
    off.enabled = false;
    adoptSaved({reminder("water", kStart + 2 * kMin), off}, {alarm("tea", kStart + 2 * kMin)});
    skip(kMin);
    EXPECT_EQ(told, 0) << "a switched-off reminder moved on is not stored";
    skip(kMin);
    EXPECT_EQ(told, 1) << "the alarm and the reminder of one check";
    ASSERT_TRUE(db->executeScript("DROP TABLE reminders").ok());
    // Water was taken at 2 minutes and is due again at 32. That write fails, so the callback stays
    // silent although the schedule moved on.
    skip(30 * kMin);
    EXPECT_EQ(nextOf("water"), kStart + 62 * kMin) << "taken again";
    EXPECT_EQ(told, 1) << "nothing was stored";
}

TEST_F(Director, AClockSetBackReschedulesAtTheNextCheckAndStoresIt) {
    log.verbose = true;
    int told = 0;
    director.onSchedulesWritten([&] { ++told; });
    busy = true;
    // Rounded down to a whole minute, about 5 minutes after the start. The checks below expect the
    // alarm to return to exactly this value.
    const std::int64_t tea = (kStart / kMin + 5) * kMin;
    Alarm daily = alarm("tea", tea);
    daily.repeatDaily = true;
    adoptSaved({reminder("water", kStart + 45 * kMin, 45)}, {daily});
    skip(10 * kMin);
    ASSERT_EQ(told, 1) << "tea rang";
    // The clock goes from 10 minutes after the start to 50 before it. Left alone, water would now
    // be 95 minutes away and tea would wait for its next day.
    clock.jump(-60 * kMin);
    const std::int64_t setBackTo = clock.nowMs();
    skip(30 * kSec);
    // The new interval counts from the check that notices the jump, somewhere within the 30
    // seconds just skipped, so only a range can be tested.
    EXPECT_GT(nextOf("water"), setBackTo + 45 * kMin);
    EXPECT_LE(nextOf("water"), setBackTo + 45 * kMin + 30 * kSec);
    EXPECT_EQ(stored("water").nextTrigger, nextOf("water"));
    EXPECT_EQ(director.alarmScheduler().alarms()[0].nextTrigger, tea) << "tea time comes again";
    EXPECT_EQ(alarmRepo->loadAll().value()[0].nextTrigger, tea);
    EXPECT_EQ(told, 2);
    EXPECT_TRUE(
        log.contains("[REMINDER] The clock jumped 60 min back; alarms follow the local time"));
}

TEST_F(Director, StartingWithoutSavedStateStillRingsAlarmsAndComments) {
    director.startWithout();
    EXPECT_TRUE(director.reminderScheduler().reminders().empty());
    // Nothing was adopted, yet an alarm added as an edit is scheduled and acted out.
    director.adoptEdits(std::nullopt, std::vector<Alarm>{alarm("tea", kStart + kMin)});
    skip(kMin);
    frame();
    EXPECT_EQ(preparedKeys(), std::vector<std::string>{"alarm:tea"});
}

TEST_F(Director, StopForgetsEverythingAndChecksNoMore) {
    busy = true;
    adoptSaved({reminder("water", kStart + kMin)});
    director.enqueueAnnouncement(comment(now()));
    busy = false;
    frames(2);
    ASSERT_EQ(director.getBubbleText(), "Nice");
    // Busy again, so that a reminder queued by a leftover check would stay in the queue and show
    // in the count at the end.
    busy = true;
    director.stop();
    EXPECT_EQ(director.getBubbleText(), std::nullopt);
    EXPECT_FALSE(director.isPerforming());
    EXPECT_EQ(timers.pending(), 0u);
    // Passes the moment at which water would have come due.
    skip(kMin);
    EXPECT_EQ(director.queuedCount(), 0u);
}

} // namespace
} // namespace tiko::test
