/*
 * Drives the alarm cards of the settings page through AlarmEditors against a scratch database,
 * with no widgets drawn. An edit changes what a card shows, save() writes it to the alarms table
 * and announces it on the bus, and the tests then compare the card, the stored row and the number
 * of announcements. The companion shares that table: tests play its part by writing through
 * alarmRepo, and the page's lists hold the older rows until companionAnnounces() delivers the
 * news. Time moves only when a test sets the clock, which starts at 09:00.
 */
#include "settings_schedules/editors_rig.h"
#include "support/manual_clock.h"
#include "ui/settings/schedules/alarm_editors.h"
#include "ui/settings/schedules/text_room.h"
#include "ui/shared/schedules/alarm_scheduler.h"

namespace tiko::test {
namespace {

// A one-shot "Standup" at 10:00 with a 5-minute warning and a daily "Lunch" at 12:30, both on;
// the window opened at 09:00.
class AlarmSection : public EditorsRig {
protected:
    // reschedule() fills in nextTrigger from 09:00, so both alarms are due later the same day. The
    // rows are stored and the lists loaded by open() before the editors are made over those lists.
    // "Standup" names no warning or avatar, so its card shows the defaults of Alarm: 5 minutes and
    // no avatar.
    void SetUp() override {
        Alarm standup;
        standup.id = "alarm-standup";
        standup.label = "Standup";
        standup.atMinutes = 10 * 60;
        standup.animation = "happy";
        Alarm lunch;
        lunch.id = "alarm-lunch";
        lunch.label = "Lunch";
        lunch.atMinutes = 12 * 60 + 30;
        lunch.repeatDaily = true;
        lunch.leadMinutes = 0;
        lunch.avatarId = "user:fox";
        for (Alarm* a : {&standup, &lunch}) {
            schedules::reschedule(*a, kOpened, zone);
        }
        open({standup, lunch});
        editors =
            std::make_unique<AlarmEditors>(lists, alarmRepo, clock, timers, zone, random, sources);
    }

    AlarmCardView card(const std::string& id) const { return cardIn(editors->view(), id); }
    // The companion's check at `now` over the stored alarms: what rings.
    std::vector<std::string> ringingAt(std::int64_t now) {
        // A clock apart from the rig's, so asking what rings at some moment does not move the
        // page's own time.
        ManualClock companionClock{now};
        schedules::AlarmScheduler scheduler(companionClock, companionClock, zone, log);
        scheduler.restore(alarmRepo.loadAll().value());
        std::vector<std::string> ringing;
        for (const auto& due : scheduler.takeDue()) {
            // takeDue() can also hand back moments other than the alarm itself, such as an early
            // warning; those do not count as ringing.
            if (due.moment == schedules::AlarmScheduler::Moment::Alarm) {
                ringing.push_back(due.alarm.id);
            }
        }
        return ringing;
    }
    // The companion rings the one-shot "Standup" at 10:00 and stores it switched off.
    void standupRings() {
        // Written straight to the table with no announcement. A test that wants the page to know
        // calls companionAnnounces() afterwards; one that leaves it out is testing a page with an
        // outdated copy.
        Alarm rung = storedAlarm("alarm-standup");
        rung.enabled = false;
        rung.lastTriggered = at(10, 0);
        ASSERT_TRUE(alarmRepo.save(rung).ok());
    }

    std::unique_ptr<AlarmEditors> editors;
};

TEST_F(AlarmSection, EveryRowIsShownWithItsTexts) {
    // Never saved: the "Off" expected for "Lunch" below comes from the unsaved edit, while its
    // other texts stay as they were.
    editors->setEnabled("alarm-lunch", false);
    struct Row {
        const char* id;
        const char* status;
        const char* atHint;
        const char* repeatHint;
        int warning;
        const char* avatar;
        const char* pose;
    };
    // An empty avatar or pose is how a card shows that the alarm has none of its own. The escaped
    // bytes are the UTF-8 middle dot.
    const Row rows[] = {
        {"alarm-standup", "10:00 \xC2\xB7 once", "The next time this comes round",
         "Off: it goes off once, then switches itself off", 5, "", "happy"},
        {"alarm-lunch", "Off", "Every day", "", 0, "user:fox", ""},
    };
    for (const Row& row : rows) {
        const AlarmCardView c = card(row.id);
        EXPECT_EQ(c.frame.status, row.status) << row.id;
        EXPECT_EQ(c.at.hint, row.atHint) << row.id;
        EXPECT_EQ(c.repeatDaily.hint, row.repeatHint) << row.id;
        EXPECT_EQ(c.warning.selected, row.warning) << row.id;
        EXPECT_EQ(c.avatar.selected, row.avatar) << row.id;
        EXPECT_EQ(c.pose.selected, row.pose) << row.id;
        EXPECT_TRUE(c.frame.buttons.showDelete) << row.id;
        EXPECT_EQ(c.frame.buttons.saveText, "Save alarm") << row.id;
    }
    const AlarmCardView standup = card("alarm-standup");
    EXPECT_EQ(standup.at.value, "10:00");
    EXPECT_EQ(standup.warning.entries.size(), 6u);
    EXPECT_EQ(standup.message.placeholder, "Standup \xE2\x80\x94 it's time.");
    EXPECT_EQ(standup.whatFor.placeholder, "Standup");
    const std::pair<std::string, std::string> texts[] = {
        {standup.frame.heading, "Standup"},
        {standup.frame.enabled.accessibleName, "Enable Standup"},
        {standup.whatFor.label, "What for"},
        {standup.whatFor.accessibleName, "Alarm name"},
        {standup.at.label, "At"},
        {standup.at.accessibleName, "Alarm time"},
        {standup.repeatDaily.label, "Repeat daily"},
        {standup.repeatDaily.accessibleName, "Repeat Standup daily"},
        {standup.warning.label, "Warn me"},
        {standup.warning.hint, "A first visit this long before the alarm itself"},
        {standup.warning.accessibleName, "Standup warning"},
        {standup.message.label, "Message"},
        {standup.message.hint, "What it says. Left empty, it says the name above"},
        {standup.message.accessibleName, "Alarm message"},
        {standup.avatar.label, "Avatar"},
        {standup.avatar.hint, "Who delivers it"},
        {standup.avatar.accessibleName, "Standup avatar"},
        {standup.pose.label, "Pose"},
        {standup.pose.hint, "What the companion does when the alarm fires"},
        {standup.pose.accessibleName, "Standup pose"},
    };
    for (const auto& [shown, expected] : texts) {
        EXPECT_EQ(shown, expected);
    }

    const AlarmSectionView v = editors->view();
    EXPECT_EQ(v.title, "Alarms");
    EXPECT_EQ(v.note, "Alarms still go off while reminders are paused. An alarm is a moment you "
                      "asked for.");
    ASSERT_TRUE(v.invitation);
    EXPECT_EQ(v.invitation->title, "Add an alarm");
    EXPECT_EQ(v.invitation->line, "A time, and what to say when it comes round");
    EXPECT_EQ(v.invitation->button, "New alarm");
}

TEST_F(AlarmSection, ANewAlarmIsAnHourAheadAndStoredAfterTheOthers) {
    // An hour after 09:07 is 10:07, and the card offers 10:10: the time is rounded up, never left
    // at an odd minute.
    clock.set(at(9, 7));
    editors->openNewCard();
    const AlarmSectionView v = editors->view();
    ASSERT_TRUE(v.newCard);
    EXPECT_FALSE(v.invitation);
    const AlarmCardView fresh = *v.newCard;
    EXPECT_EQ(fresh.frame.heading, "New alarm");
    EXPECT_EQ(fresh.at.value, "10:10");
    EXPECT_FALSE(fresh.frame.buttons.showDelete);
    EXPECT_TRUE(fresh.frame.buttons.showCancel);
    EXPECT_TRUE(fresh.frame.buttons.saveEnabled);
    editors->save(fresh.frame.id);
    // The order counts from 0, so after "Standup" at 0 and "Lunch" at 1 the new alarm gets 2.
    EXPECT_EQ(sortOrderOf("alarms", fresh.frame.id), 2);
    EXPECT_EQ(storedAlarm(fresh.frame.id).nextTrigger, at(10, 10));
    EXPECT_EQ(editors->view().cards.back().frame.id, fresh.frame.id);
    EXPECT_EQ(ownAnnouncements(), 1u);
}

TEST_F(AlarmSection, ATimeThatDoesNotParseStaysInTheFieldWithWhyAndIsNotSaved) {
    // A valid edit beside the bad time. If save() wrote any part of the card, this message would
    // turn up in the stored row.
    editors->setMessage("alarm-standup", "Notes!");
    // "7:5" is refused though " 7:05 " is accepted further down: the hour may have one digit, the
    // minutes need two. The others are out of range, empty or not a time at all.
    for (const char* text : {"24:00", "25:99", "7:5", "07:60", "", "abc", "\xE2\x8F\xB0"}) {
        editors->setTime("alarm-standup", text);
        const AlarmCardView v = card("alarm-standup");
        EXPECT_EQ(v.at.value, text);
        EXPECT_EQ(v.at.problem, "Use a time like 07:30") << text;
        EXPECT_EQ(v.frame.status, "10:00 \xC2\xB7 once") << "the alarm keeps its time";
        EXPECT_TRUE(v.frame.buttons.showCancel) << text;
        EXPECT_FALSE(v.frame.buttons.saveEnabled) << text;
        editors->save("alarm-standup");
        EXPECT_EQ(storedAlarm("alarm-standup").message, "") << "nothing is saved: " << text;
    }
    EXPECT_EQ(ownAnnouncements(), 0u);
    editors->cancel("alarm-standup");
    EXPECT_EQ(card("alarm-standup").at.value, "10:00");
    EXPECT_EQ(card("alarm-standup").at.problem, "");
    EXPECT_FALSE(card("alarm-standup").frame.dirty);
    // A card is dirty by comparison with the stored alarm, not because it was touched, so typing
    // the old time again leaves nothing to save.
    editors->setTime("alarm-standup", "soon");
    editors->setTime("alarm-standup", "10:00");
    EXPECT_EQ(card("alarm-standup").at.problem, "") << "corrected";
    EXPECT_FALSE(card("alarm-standup").frame.dirty) << "back to the stored time";

    Alarm warned = storedAlarm("alarm-standup");
    // Marks the early warning as already given, so that the last check can show a new time makes
    // it pending again.
    warned.leadDone = true;
    ASSERT_TRUE(alarmRepo.save(warned).ok());
    companionAnnounces();
    clock.set(at(9, 30));
    // Spaces are trimmed and the hour is padded, so the field shows "07:05".
    editors->setTime("alarm-standup", " 7:05 ");
    EXPECT_EQ(card("alarm-standup").at.value, "07:05");
    EXPECT_EQ(card("alarm-standup").at.hint, "The next time this comes round");
    clock.set(at(9, 40));
    editors->save("alarm-standup");
    const Alarm stored = storedAlarm("alarm-standup");
    EXPECT_EQ(stored.atMinutes, 425);
    // 07:05 has passed by 09:40, so the alarm goes to the next day. Hour 31 in at() is (31 - 9) *
    // 60 + 5 = 1325 minutes after 09:00, which is 07:05 tomorrow.
    EXPECT_EQ(stored.nextTrigger, at(24 + 7, 5)) << "07:05 tomorrow";
    EXPECT_FALSE(stored.leadDone);
}

TEST_F(AlarmSection, SwitchingOnReschedulesAndSwitchingOffChangesNothingElse) {
    const std::int64_t lunchDue = storedAlarm("alarm-lunch").nextTrigger;
    editors->setEnabled("alarm-lunch", false);
    editors->save("alarm-lunch");
    EXPECT_FALSE(storedAlarm("alarm-lunch").enabled);
    EXPECT_EQ(storedAlarm("alarm-lunch").nextTrigger, lunchDue);

    // Off since it rang at 10:00; switched on again at 11:00 it is set for tomorrow.
    standupRings();
    // Without this the page's lists would still hold "Standup" as on, and switching it on would be
    // no change.
    companionAnnounces();
    clock.set(at(11, 0));
    editors->setEnabled("alarm-standup", true);
    EXPECT_EQ(card("alarm-standup").frame.status, "10:00 \xC2\xB7 once");
    editors->save("alarm-standup");
    const Alarm stored = storedAlarm("alarm-standup");
    EXPECT_TRUE(stored.enabled);
    // Hour 34 is 25 hours after 09:00, so 10:00 tomorrow. Had the old nextTrigger been kept, the
    // alarm would be an hour overdue the moment it was switched on.
    EXPECT_EQ(stored.nextTrigger, at(10 + 24, 0));
    EXPECT_FALSE(stored.leadDone);
}

TEST_F(AlarmSection, ANewWarningIsPendingAgainAndRepeatDailyMovesNothing) {
    Alarm warned = storedAlarm("alarm-standup");
    warned.leadDone = true;
    ASSERT_TRUE(alarmRepo.save(warned).ok());
    companionAnnounces();
    editors->setRepeatDaily("alarm-standup", true);
    editors->save("alarm-standup");
    // Repeating daily changes neither the time nor the warning, so a warning already given must
    // not be given twice. Only the new lead time below clears leadDone.
    EXPECT_TRUE(storedAlarm("alarm-standup").leadDone);
    EXPECT_EQ(storedAlarm("alarm-standup").nextTrigger, warned.nextTrigger);
    editors->setWarning("alarm-standup", 10);
    EXPECT_EQ(card("alarm-standup").warning.selected, 10);
    editors->save("alarm-standup");
    EXPECT_EQ(storedAlarm("alarm-standup").leadMinutes, 10);
    EXPECT_FALSE(storedAlarm("alarm-standup").leadDone);
}

TEST_F(AlarmSection, TheDefaultPoseAndWhoeverIsOnScreenAreStoredAsNone) {
    editors->setPose("alarm-standup", "");
    editors->setAvatar("alarm-lunch", "");
    editors->save("alarm-standup");
    editors->save("alarm-lunch");
    EXPECT_EQ(storedAlarm("alarm-standup").animation, std::nullopt);
    EXPECT_EQ(storedAlarm("alarm-lunch").avatarId, std::nullopt);
    // The fallback pose is chosen when the announcement is built, not when the alarm is saved, so
    // the row can stay without one.
    EXPECT_EQ(schedules::alarmAnnouncement(storedAlarm("alarm-standup"), at(10, 0)).animation,
              "surprised");
}

TEST_F(AlarmSection, AnAlarmThatRangWhileOpenDoesNotRingAgainWhenEdited) {
    // Not announced, on purpose: the page still believes the alarm is on and due at 10:00. Saving
    // the label must therefore keep the stored enabled and lastTriggered; writing the page's own
    // copy back would make it ring again at 10:02.
    standupRings();
    clock.set(at(10, 1));
    editors->setLabel("alarm-standup", "Daily standup");
    editors->save("alarm-standup");
    const Alarm stored = storedAlarm("alarm-standup");
    EXPECT_EQ(stored.label, "Daily standup");
    EXPECT_FALSE(stored.enabled);
    EXPECT_EQ(stored.lastTriggered, at(10, 0));
    EXPECT_EQ(card("alarm-standup").frame.status, "Off") << "the card shows what was stored";
    EXPECT_TRUE(ringingAt(at(10, 2)).empty());
}

TEST_F(AlarmSection, TheCompanionsWritesRefreshTheCardsAndKeepUnsavedEdits) {
    editors->setMessage("alarm-standup", "Grab the notes");
    editors->setLabel("alarm-lunch", "Late lunch");
    standupRings();
    // Fields without an unsaved edit take the stored values, here the switch going off, while the
    // edited message and label stay.
    companionAnnounces();
    const AlarmCardView standup = card("alarm-standup");
    EXPECT_EQ(standup.frame.status, "Off");
    EXPECT_FALSE(standup.frame.enabled.on);
    EXPECT_EQ(standup.message.value, "Grab the notes");
    EXPECT_TRUE(standup.frame.buttons.saveEnabled);
    EXPECT_EQ(card("alarm-lunch").frame.heading, "Late lunch");
    EXPECT_FALSE(lists.alarms()[0].enabled);
}

TEST_F(AlarmSection, AnAlarmEditedWhileAnotherRingsKeepsItsPlace) {
    // "Lunch" is moved before "Standup" in the day; its card stays second.
    editors->setTime("alarm-lunch", "08:00");
    editors->save("alarm-lunch");
    EXPECT_EQ(sortOrderOf("alarms", "alarm-lunch"), 1);
    // The companion reloads, "Standup" rings, and every alarm is written back in its list
    // order; the page reads the table again when it hears of it.
    std::vector<Alarm> companion = alarmRepo.loadAll().value();
    // Index 0 is "Standup" only because loadAll() follows the stored order and not the time of
    // day. saveAll() then writes that same order back, so sorting by time on either side would
    // swap the cards.
    companion[0].enabled = false;
    ASSERT_TRUE(alarmRepo.saveAll(companion).ok());
    companionAnnounces();
    const AlarmSectionView v = editors->view();
    ASSERT_EQ(v.cards.size(), 2u);
    EXPECT_EQ(v.cards[0].frame.id, "alarm-standup");
    EXPECT_EQ(v.cards[1].frame.id, "alarm-lunch");
}

TEST_F(AlarmSection, DeletingWaitsForTheTable) {
    refuse("DELETE", "alarms");
    editors->remove("alarm-lunch");
    ASSERT_EQ(editors->view().cards.size(), 2u);
    ASSERT_TRUE(card("alarm-lunch").frame.error);
    // Only the start is compared, as the rest is the reason for the failure. The card, the lists
    // and the row all stay until the table accepts the delete.
    EXPECT_TRUE(card("alarm-lunch").frame.error->starts_with("Could not delete: "));
    EXPECT_EQ(lists.alarms().size(), 2u);
    EXPECT_EQ(ownAnnouncements(), 0u);
    ASSERT_TRUE(db->executeScript("DROP TRIGGER refuse_DELETE").ok());
    editors->remove("alarm-lunch");
    EXPECT_EQ(editors->view().cards.size(), 1u);
    EXPECT_EQ(alarmRepo.loadAll().value().size(), 1u);
    EXPECT_EQ(ownAnnouncements(), 1u);
}

TEST_F(AlarmSection, ABlankLabelIsCalledAlarmAsTheCompanionSaysIt) {
    editors->setLabel("alarm-standup", "  ");
    const AlarmCardView v = card("alarm-standup");
    EXPECT_EQ(v.frame.heading, "Alarm");
    EXPECT_EQ(v.frame.enabled.accessibleName, "Enable Alarm");
    EXPECT_EQ(v.warning.accessibleName, "Alarm warning");
    EXPECT_EQ(v.frame.buttons.saveName, "Save alarm Alarm");
    // The literal is split because a hex escape takes in every hex digit that follows: joined up,
    // the A of "Alarm" would be read as part of \x9C. The text is a note and not a problem, so
    // saving stays possible.
    EXPECT_EQ(v.whatFor.note, "Left empty, it is called \xE2\x80\x9C"
                              "Alarm\xE2\x80\x9D");
    EXPECT_EQ(v.whatFor.problem, "");
    EXPECT_EQ(v.message.placeholder, "Alarm \xE2\x80\x94 it's time.");
    ASSERT_TRUE(v.frame.buttons.saveEnabled);
    editors->save("alarm-standup");
    EXPECT_EQ(schedules::alarmAnnouncement(storedAlarm("alarm-standup"), at(10, 0)).title, "Alarm");
}

TEST_F(AlarmSection, AMessageAndLabelAreKeptToWhatTheBubbleShows) {
    const std::string label(kNameRoom, 'L');
    editors->setLabel("alarm-standup", label);
    // One character too many is refused whole, not cut: the field keeps the last text that fitted
    // and says why.
    editors->setLabel("alarm-standup", label + "L");
    EXPECT_EQ(card("alarm-standup").whatFor.value, label);
    EXPECT_EQ(card("alarm-standup").whatFor.problem, "That is as long as a name can be");
    // The lines the companion builds around the longest label still fit the bubble.
    Alarm longest = storedAlarm("alarm-standup");
    // Changed on a local copy and never stored; only the lines built from it are measured.
    longest.label = label;
    longest.leadMinutes = 30;
    EXPECT_LE(textRoom(schedules::alarmWarningAnnouncement(longest).message), kMessageRoom);
    EXPECT_LE(textRoom(schedules::alarmAnnouncement(longest, at(10, 0)).message), kMessageRoom);
    editors->setMessage("alarm-standup", std::string(kMessageRoom + 1, 'm'));
    EXPECT_EQ(card("alarm-standup").message.value, "");
    // The counter counts the text that was kept, still empty, while counterOver tells that the
    // last input was too long.
    EXPECT_EQ(card("alarm-standup").message.counter, "0 / 60");
    EXPECT_TRUE(card("alarm-standup").message.counterOver);
}

TEST_F(AlarmSection, ADeletedAlarmComesBackInItsPlaceOnUndo) {
    const Alarm standup = storedAlarm("alarm-standup");
    editors->remove("alarm-standup");
    ASSERT_TRUE(editors->view().undo);
    EXPECT_EQ(editors->view().undo->position, 0u);
    EXPECT_EQ(editors->view().cards.size(), 1u);
    editors->undoDelete();
    ASSERT_EQ(editors->view().cards.size(), 2u);
    EXPECT_EQ(editors->view().cards[0].frame.id, "alarm-standup");
    // The whole record is compared, so undo must bring back every field, nextTrigger included, and
    // not just the visible ones.
    EXPECT_EQ(storedAlarm("alarm-standup"), standup);
    EXPECT_EQ(sortOrderOf("alarms", "alarm-standup"), 0);
    // One for the delete and one for the undo; nothing was counted in between.
    EXPECT_EQ(ownAnnouncements(), 2u);
}

} // namespace
} // namespace tiko::test
