#include "settings_schedules/editors_rig.h"
#include "ui/settings/schedules/reminder_editors.h"

namespace tiko::test {
namespace {

class ReminderSection : public EditorsRig {
protected:
    void SetUp() override { open(); }

    ReminderEditors& editors() {
        if (!editors_) {
            editors_ =
                std::make_unique<ReminderEditors>(lists, reminderRepo, clock, random, sources);
            unsubscribe_ = editors_->subscribe([this] { ++redraws; });
        }
        return *editors_;
    }
    ReminderCardView card(const std::string& id) { return cardIn(editors().view(), id); }
    std::vector<std::string> cardIds() {
        std::vector<std::string> ids;
        for (const ReminderCardView& c : editors().view().cards) {
            ids.push_back(c.frame.id);
        }
        return ids;
    }
    // Opens a new card, names it and saves it; returns its id.
    std::string addCustom(const std::string& title) {
        editors().openNewCard();
        const std::string id = editors().view().newCard->frame.id;
        editors().setTitle(id, title);
        editors().save(id);
        return id;
    }

    int redraws = 0;
    std::unique_ptr<ReminderEditors> editors_;
    std::function<void()> unsubscribe_;
};

TEST_F(ReminderSection, BuiltInCardsShowTheirRowsWhileOnAndTheHeadingWhileOff) {
    const ReminderSectionView v = editors().view();
    EXPECT_EQ(v.title, "Reminders");
    EXPECT_FALSE(v.emptyLine);
    ASSERT_EQ(cardIds(), (std::vector<std::string>{"water", "eyes", "stand", "stretch"}));
    ASSERT_TRUE(v.invitation);
    EXPECT_EQ(v.invitation->title, "Add a reminder");
    EXPECT_EQ(v.invitation->line, "Your own message, on your own schedule");
    EXPECT_EQ(v.invitation->button, "New reminder");

    const ReminderCardView water = card("water");
    EXPECT_EQ(water.frame.heading, "Drink water");
    EXPECT_EQ(water.frame.status, "Every 45 minutes");
    EXPECT_TRUE(water.frame.enabled.on);
    EXPECT_EQ(water.frame.enabled.accessibleName, "Enable Drink water");
    EXPECT_FALSE(water.name);
    EXPECT_FALSE(water.message);
    EXPECT_EQ(water.quotedMessage, "\xE2\x80\x9CTime to drink some water!\xE2\x80\x9D");
    ASSERT_TRUE(water.every && water.avatar && water.pose);
    EXPECT_EQ(water.every->label, "Every");
    EXPECT_EQ(water.every->value, 45);
    EXPECT_EQ((std::vector<double>{water.every->min, water.every->max, water.every->step}),
              (std::vector<double>{5, 180, 5}));
    EXPECT_EQ(water.every->valueText, "45 min");
    EXPECT_EQ(water.every->accessibleName, "Drink water interval");
    EXPECT_EQ(water.avatar->hint, "Who delivers this one");
    EXPECT_EQ(water.avatar->selected, "");
    EXPECT_EQ(water.avatar->accessibleName, "Drink water avatar");
    EXPECT_EQ(water.pose->hint, "What the companion does when this fires");
    EXPECT_EQ(water.pose->selected, "wave");
    EXPECT_EQ(water.pose->accessibleName, "Drink water pose");
    EXPECT_EQ(water.pose->entries.back().label, "Sit (Custom)") << "tobble is on screen";
    EXPECT_FALSE(water.frame.buttons.showDelete);
    EXPECT_FALSE(water.frame.buttons.showCancel);
    EXPECT_EQ(water.frame.buttons.saveText, "Save reminder");
    EXPECT_FALSE(water.frame.buttons.saveEnabled);

    const ReminderCardView stretch = card("stretch");
    EXPECT_EQ(stretch.frame.status, "Paused");
    EXPECT_FALSE(stretch.every || stretch.avatar || stretch.pose);
}

TEST_F(ReminderSection, ANewCardIsACustomReminderThatCanBeDiscarded) {
    editors().openNewCard();
    ReminderSectionView v = editors().view();
    ASSERT_TRUE(v.newCard);
    EXPECT_FALSE(v.invitation);
    const ReminderCardView& fresh = *v.newCard;
    EXPECT_TRUE(fresh.frame.id.starts_with("custom-"));
    EXPECT_EQ(fresh.frame.heading, "New reminder");
    ASSERT_TRUE(fresh.name && fresh.message);
    EXPECT_EQ(fresh.name->label, "Name");
    EXPECT_EQ(fresh.name->value, "New reminder");
    EXPECT_EQ(fresh.name->accessibleName, "Reminder name");
    EXPECT_EQ(fresh.message->value, "Time for a break.");
    EXPECT_EQ(fresh.message->accessibleName, "Reminder message");
    EXPECT_FALSE(fresh.quotedMessage);
    EXPECT_FALSE(fresh.frame.buttons.showDelete);
    EXPECT_TRUE(fresh.frame.buttons.showCancel);
    EXPECT_TRUE(fresh.frame.buttons.saveEnabled) << "a new card is unsaved from the start";

    editors().setTitle(fresh.frame.id, "Plants");
    EXPECT_EQ(card(fresh.frame.id).frame.heading, "New reminder");
    EXPECT_EQ(card(fresh.frame.id).frame.enabled.accessibleName, "Enable Plants");
    editors().cancel(fresh.frame.id);
    v = editors().view();
    EXPECT_FALSE(v.newCard);
    EXPECT_TRUE(v.invitation);
    EXPECT_EQ(reminderRepo.loadOrSeed(clock.nowMs()).value().size(), 4u);
    EXPECT_EQ(ownAnnouncements(), 0u);
}

TEST_F(ReminderSection, ANewReminderIsStoredAfterTheOthersAndAnnounced) {
    const std::string id = addCustom("Plants");
    EXPECT_FALSE(editors().view().newCard);
    EXPECT_EQ(cardIds().back(), id);
    EXPECT_EQ(card(id).frame.heading, "Plants");
    EXPECT_TRUE(card(id).frame.buttons.showDelete);
    EXPECT_FALSE(card(id).frame.buttons.saveEnabled);
    EXPECT_EQ(sortOrderOf("reminders", id), 4);
    EXPECT_EQ(storedReminder(id).nextTrigger, kOpened + 30 * kMin);
    EXPECT_EQ(lists.reminders().back().title, "Plants");
    EXPECT_EQ(ownAnnouncements(), 1u);
}

TEST_F(ReminderSection, TheIntervalRestartsTheCycleWhenTheSliderMovesNotWhenSaved) {
    clock.set(at(9, 10));
    editors().setInterval("water", 30);
    EXPECT_EQ(card("water").frame.status, "Every 30 minutes");
    EXPECT_EQ(card("water").every->valueText, "30 min");
    EXPECT_TRUE(card("water").frame.buttons.saveEnabled);
    clock.set(at(9, 20));
    editors().save("water");
    const Reminder stored = storedReminder("water");
    EXPECT_EQ(stored.intervalMinutes, 30);
    EXPECT_EQ(stored.nextTrigger, at(9, 40));
    EXPECT_FALSE(card("water").frame.buttons.saveEnabled);
    EXPECT_EQ(lists.reminders()[0].nextTrigger, at(9, 40));
    EXPECT_EQ(ownAnnouncements(), 1u);
}

TEST_F(ReminderSection, SwitchingOffOrOnLeavesTheScheduleAlone) {
    const std::int64_t eyesDue = storedReminder("eyes").nextTrigger;
    const std::int64_t stretchDue = storedReminder("stretch").nextTrigger;
    clock.set(at(9, 30));
    editors().setEnabled("eyes", false);
    editors().setEnabled("stretch", true);
    EXPECT_EQ(card("eyes").frame.status, "Paused");
    EXPECT_FALSE(card("eyes").every);
    editors().save("eyes");
    editors().save("stretch");
    EXPECT_FALSE(storedReminder("eyes").enabled);
    EXPECT_EQ(storedReminder("eyes").nextTrigger, eyesDue);
    EXPECT_TRUE(storedReminder("stretch").enabled);
    EXPECT_EQ(storedReminder("stretch").nextTrigger, stretchDue);
}

TEST_F(ReminderSection, TheDefaultPoseIsStoredAsWaveAndNoAvatarAsNone) {
    editors().setPose("stand", "");
    editors().setAvatar("stand", "user:fox");
    EXPECT_EQ(card("stand").pose->selected, "wave");
    EXPECT_EQ(card("stand").pose->entries.back().label, "dance (Custom)") << "Fox delivers it now";
    editors().save("stand");
    EXPECT_EQ(storedReminder("stand").animation, "wave");
    EXPECT_EQ(storedReminder("stand").avatarId, "user:fox");
    editors().setAvatar("stand", "");
    editors().save("stand");
    EXPECT_EQ(storedReminder("stand").avatarId, std::nullopt);
}

TEST_F(ReminderSection, CancelGoesBackAndUndoingAnEditLeavesNothingToSave) {
    const std::string id = addCustom("Plants");
    editors().setMessage(id, "Water the fern");
    EXPECT_TRUE(card(id).frame.buttons.showCancel);
    editors().cancel(id);
    EXPECT_EQ(card(id).message->value, "Time for a break.");
    EXPECT_FALSE(card(id).frame.buttons.saveEnabled);
    editors().setTitle(id, "Ferns");
    editors().setTitle(id, "Plants");
    EXPECT_FALSE(card(id).frame.dirty);
    EXPECT_FALSE(card(id).frame.buttons.showCancel);
    // Built-in reminders keep their words.
    editors().setTitle("water", "Soda");
    editors().setMessage("water", "Soda time");
    EXPECT_FALSE(card("water").frame.dirty);
}

TEST_F(ReminderSection, AnEditedReminderKeepsItsPlaceWhileTheCompanionFiresReminders) {
    editors().setEnabled("stretch", true);
    editors().save("stretch");
    editors().setInterval("stand", 30);
    editors().save("stand");
    EXPECT_EQ(sortOrderOf("reminders", "stand"), 2);
    EXPECT_EQ(sortOrderOf("reminders", "stretch"), 3);
    // The companion reloads after the saves, fires a reminder and writes every row back with
    // its list position as sort order; then it says so, and the page reads the table again.
    std::vector<Reminder> companion = reminderRepo.loadOrSeed(clock.nowMs()).value();
    schedules::markFired(companion[1], at(9, 20));
    ASSERT_TRUE(reminderRepo.saveAll(companion).ok());
    companionAnnounces();
    EXPECT_EQ(cardIds(), (std::vector<std::string>{"water", "eyes", "stand", "stretch"}));
}

TEST_F(ReminderSection, AReminderThatFiredWhileOpenIsSavedWithItsNewSchedule) {
    editors();
    // The companion takes "Drink water" at 09:45 and stores it; its announcement is not
    // delivered before the user saves.
    Reminder fired = storedReminder("water");
    schedules::markFired(fired, at(9, 45));
    ASSERT_TRUE(reminderRepo.save(fired).ok());
    clock.set(at(9, 50));
    editors().setAvatar("water", "user:fox");
    editors().save("water");
    const Reminder stored = storedReminder("water");
    EXPECT_EQ(stored.avatarId, "user:fox");
    EXPECT_EQ(stored.lastTriggered, at(9, 45));
    EXPECT_EQ(stored.nextTrigger, at(10, 30)) << "not due again at once";
}

TEST_F(ReminderSection, TheCompanionsWritesRefreshTheListAndKeepUnsavedEdits) {
    editors().setEnabled("water", false);
    editors().setInterval("eyes", 60);
    const std::int64_t eyesDue = kOpened + 60 * kMin;
    std::vector<Reminder> fired = reminderRepo.loadOrSeed(clock.nowMs()).value();
    for (Reminder& r : fired) {
        schedules::markFired(r, at(9, 20));
    }
    ASSERT_TRUE(reminderRepo.saveAll(fired).ok());
    const int before = redraws;
    companionAnnounces();
    EXPECT_EQ(redraws, before + 1);
    EXPECT_EQ(lists.reminders()[2].nextTrigger, at(10, 20));
    EXPECT_EQ(card("water").frame.status, "Paused") << "still the user's";
    EXPECT_TRUE(card("water").frame.buttons.saveEnabled);
    EXPECT_FALSE(card("stand").frame.buttons.saveEnabled);
    editors().save("water");
    editors().save("eyes");
    EXPECT_EQ(storedReminder("water").nextTrigger, at(10, 5));
    EXPECT_EQ(storedReminder("eyes").nextTrigger, eyesDue);
}

TEST_F(ReminderSection, OurOwnAnnouncementDoesNotReloadTheLists) {
    editors().setEnabled("water", false);
    // A row changed behind the page's back shows only after someone else announces a change.
    ASSERT_TRUE(db->execute("UPDATE reminders SET title = 'Tea' WHERE id = 'stand'").ok());
    editors().save("water");
    tasks.drain();
    EXPECT_EQ(card("stand").frame.heading, "Stand up");
    companionAnnounces();
    EXPECT_EQ(card("stand").frame.heading, "Tea");
}

TEST_F(ReminderSection, DeletingRemovesTheRecordOnlyOnceTheTableDid) {
    const std::string kept = addCustom("Plants");
    const std::string gone = addCustom("Ferns");
    ownAnnouncements();
    editors().remove("water");
    EXPECT_EQ(cardIds().size(), 6u) << "built-in reminders cannot be deleted";

    editors().remove(gone);
    EXPECT_EQ(cardIds().size(), 5u);
    EXPECT_FALSE(reminderRepo.find(gone).value());
    EXPECT_EQ(lists.reminders().size(), 5u);
    EXPECT_EQ(ownAnnouncements(), 1u);

    refuse("DELETE", "reminders");
    editors().remove(kept);
    EXPECT_EQ(cardIds().back(), kept);
    EXPECT_EQ(lists.reminders().size(), 5u);
    const auto error = card(kept).frame.error;
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->starts_with("Could not delete: ")) << *error;
    EXPECT_NE(error->find("rows are kept"), std::string::npos) << *error;
    EXPECT_TRUE(reminderRepo.find(kept).value());
    EXPECT_EQ(ownAnnouncements(), 0u);
}

TEST_F(ReminderSection, AFailedSaveKeepsTheEditAndSaysWhy) {
    refuse("UPDATE", "reminders");
    editors().setEnabled("water", false);
    editors().save("water");
    const ReminderCardView water = card("water");
    EXPECT_TRUE(water.frame.dirty);
    EXPECT_FALSE(water.frame.saving);
    EXPECT_TRUE(water.frame.buttons.saveEnabled);
    EXPECT_EQ(water.frame.buttons.saveText, "Save reminder");
    ASSERT_TRUE(water.frame.error);
    EXPECT_TRUE(water.frame.error->starts_with("Could not save: ")) << *water.frame.error;
    EXPECT_TRUE(lists.reminders()[0].enabled);
    EXPECT_EQ(ownAnnouncements(), 0u);
}

TEST_F(ReminderSection, AReminderDeletedMeanwhileIsNotBroughtBack) {
    const std::string id = addCustom("Plants");
    ASSERT_TRUE(reminderRepo.remove(id).ok());
    editors().setMessage(id, "Water the fern");
    editors().save(id);
    EXPECT_EQ(card(id).frame.error, "Could not save: it is no longer stored");
    EXPECT_FALSE(reminderRepo.find(id).value());
}

} // namespace
} // namespace tiko::test
