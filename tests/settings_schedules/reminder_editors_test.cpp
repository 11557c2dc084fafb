/*
 * Drives the reminder cards without any widgets: a test sends a user's action to ReminderEditors,
 * then compares the next view with the in-memory lists and the stored rows. An edit lives in the
 * card until save writes it to the table, and only a successful write reaches the lists and is
 * announced. The companion is played by writing rows straight to the repository and then calling
 * companionAnnounces(), so the order of those calls decides what the editors know when the user
 * saves. One test without the fixture checks textRoom, the measure of text width that the message
 * counter shows.
 */
#include "settings_schedules/editors_rig.h"
#include "ui/settings/schedules/reminder_editors.h"
#include "ui/settings/schedules/text_room.h"

namespace tiko::test {
namespace {

// Shares one set of editors, lists and stored rows within a test. Some tests change reminderRepo
// or the database directly to make the table differ from what the editors hold.
class ReminderSection : public EditorsRig {
protected:
    void SetUp() override { open(); }

    // Builds the editors on first use rather than in SetUp, so a test can prepare rows and reload
    // the lists before they exist. A test that needs them to exist before a row changes has to
    // call this first.
    ReminderEditors& editors() {
        if (!editors_) {
            editors_ = std::make_unique<ReminderEditors>(lists, reminderRepo, clock, timers, random,
                                                         sources);
            unsubscribe_ = editors_->subscribe([this] { ++redraws; });
        }
        return *editors_;
    }
    // Takes a fresh view on each call and returns a copy, so a card kept in a variable does not
    // follow later edits; call again after a change. It finds the open new card as well as the
    // stored ones.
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
        // The id has to be read before save, because a successful save closes the new card and
        // leaves newCard empty.
        const std::string id = editors().view().newCard->frame.id;
        editors().setTitle(id, title);
        editors().save(id);
        return id;
    }

    // Counts the change notices from the editors; tests compare it before and after a step to see
    // that the step redraws exactly once.
    int redraws = 0;
    std::unique_ptr<ReminderEditors> editors_;
    std::function<void()> unsubscribe_;
};

TEST_F(ReminderSection, BuiltInCardsShowTheirRowsWhileOnAndTheHeadingWhileOff) {
    const ReminderSectionView v = editors().view();
    EXPECT_EQ(v.title, "Reminders");
    EXPECT_FALSE(v.emptyLine);
    // This seeded order is also the stored sort order, 0 to 3. Tests below rely on it when they
    // index lists.reminders(): 0 is water, 1 eyes, 2 stand.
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
    // The rows are optional and are read through below, so a missing one must end the test here.
    ASSERT_TRUE(water.every && water.avatar && water.pose);
    EXPECT_EQ(water.every->label, "Every");
    EXPECT_EQ(water.every->value, 45);
    EXPECT_EQ((std::vector<double>{water.every->min, water.every->max, water.every->step}),
              (std::vector<double>{5, 180, 5}));
    EXPECT_EQ(water.every->valueText, "45 min");
    EXPECT_EQ(water.every->accessibleName, "Drink water interval");
    EXPECT_EQ(water.avatar->hint, "Who delivers this one");
    // An empty selection means the reminder names no avatar of its own; it is stored as no value,
    // not as an empty string.
    EXPECT_EQ(water.avatar->selected, "");
    EXPECT_EQ(water.avatar->accessibleName, "Drink water avatar");
    EXPECT_EQ(water.pose->hint, "What the companion does when this fires");
    EXPECT_EQ(water.pose->selected, "wave");
    EXPECT_EQ(water.pose->accessibleName, "Drink water pose");
    // The last pose belongs to whoever delivers the reminder. With no avatar chosen that is the
    // one on screen; choosing another avatar changes this entry.
    EXPECT_EQ(water.pose->entries.back().label, "Sit (Custom)") << "tobble is on screen";
    EXPECT_FALSE(water.frame.buttons.showDelete);
    EXPECT_FALSE(water.frame.buttons.showCancel);
    EXPECT_EQ(water.frame.buttons.saveText, "Save reminder");
    EXPECT_FALSE(water.frame.buttons.saveEnabled);

    const ReminderCardView stretch = card("stretch");
    // "stretch" is seeded switched off, which replaces its interval with "Paused" and removes its
    // rows from the view.
    EXPECT_EQ(stretch.frame.status, "Paused");
    EXPECT_FALSE(stretch.every || stretch.avatar || stretch.pose);
}

TEST_F(ReminderSection, ANewCardIsACustomReminderThatCanBeDiscarded) {
    editors().openNewCard();
    ReminderSectionView v = editors().view();
    ASSERT_TRUE(v.newCard);
    EXPECT_FALSE(v.invitation);
    // Refers into v, so it must not be used once v is assigned again after the cancel below.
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
    // An unsaved card keeps its fixed heading while the title is typed, but the accessible name of
    // its switch follows the draft at once.
    EXPECT_EQ(card(fresh.frame.id).frame.heading, "New reminder");
    EXPECT_EQ(card(fresh.frame.id).frame.enabled.accessibleName, "Enable Plants");
    editors().cancel(fresh.frame.id);
    v = editors().view();
    EXPECT_FALSE(v.newCard);
    EXPECT_TRUE(v.invitation);
    // Still the four seeded rows: opening, naming and cancelling a new card never wrote to the
    // table.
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
    // The built-in reminders hold 0 to 3, so the first custom one gets 4.
    EXPECT_EQ(sortOrderOf("reminders", id), 4);
    EXPECT_EQ(storedReminder(id).nextTrigger, kOpened + 30 * kMin);
    EXPECT_EQ(lists.reminders().back().title, "Plants");
    EXPECT_EQ(ownAnnouncements(), 1u);
}

// The new due time is fixed when the slider moves. Moved to 30 minutes at 9:10 and saved at 9:20,
// the reminder is due at 9:40; counting from the save would give 9:50.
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
    // The due times are read before the clock moves, so a schedule restarted at 9:30 by the switch
    // or by the save would show as a difference.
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
    // An empty pose stands for the default and is turned into "wave" in the draft already, before
    // anything is saved.
    editors().setPose("stand", "");
    editors().setAvatar("stand", "user:fox");
    EXPECT_EQ(card("stand").pose->selected, "wave");
    EXPECT_EQ(card("stand").pose->entries.back().label, "dance (Custom)") << "Fox delivers it now";
    editors().save("stand");
    EXPECT_EQ(storedReminder("stand").animation, "wave");
    EXPECT_EQ(storedReminder("stand").avatarId, "user:fox");
    // Going back to no avatar has to clear the stored value, not just leave "user:fox" in place.
    editors().setAvatar("stand", "");
    editors().save("stand");
    EXPECT_EQ(storedReminder("stand").avatarId, std::nullopt);
}

TEST_F(ReminderSection, CancelGoesBackAndUndoingAnEditLeavesNothingToSave) {
    const std::string id = addCustom("Plants");
    editors().setMessage(id, "Water the fern");
    EXPECT_TRUE(card(id).frame.buttons.showCancel);
    // For a stored reminder, cancel restores the saved values and keeps the card; only a card that
    // was never saved disappears.
    editors().cancel(id);
    EXPECT_EQ(card(id).message->value, "Time for a break.");
    EXPECT_FALSE(card(id).frame.buttons.saveEnabled);
    editors().setTitle(id, "Ferns");
    editors().setTitle(id, "Plants");
    // Dirty comes from comparing the draft with the saved reminder, not from remembering that
    // something was typed, so typing the old title again leaves nothing to save.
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
    // "stand" is saved after "stretch" on purpose: if a save moved its row to the end, the two
    // would now have changed places.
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
    // The companion has just written list positions back as sort orders, so a row misplaced by the
    // earlier saves would stay misplaced for good.
    EXPECT_EQ(cardIds(), (std::vector<std::string>{"water", "eyes", "stand", "stretch"}));
}

TEST_F(ReminderSection, AReminderThatFiredWhileOpenIsSavedWithItsNewSchedule) {
    // The editors must exist before the row changes, so that they hold the schedule from before
    // the reminder fired.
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
    // The save puts only what the user edited onto the row as it is stored now. Fired at 9:45 with
    // a 45 minute interval, water stays due at 10:30; writing back the older copy would lose that
    // firing.
    EXPECT_EQ(stored.lastTriggered, at(9, 45));
    EXPECT_EQ(stored.nextTrigger, at(10, 30)) << "not due again at once";
}

TEST_F(ReminderSection, TheCompanionsWritesRefreshTheListAndKeepUnsavedEdits) {
    editors().setEnabled("water", false);
    editors().setInterval("eyes", 60);
    // The slider moved while the clock stood at kOpened, so the edited interval of 60 minutes
    // counts from there.
    const std::int64_t eyesDue = kOpened + 60 * kMin;
    std::vector<Reminder> fired = reminderRepo.loadOrSeed(clock.nowMs()).value();
    for (Reminder& r : fired) {
        schedules::markFired(r, at(9, 20));
    }
    ASSERT_TRUE(reminderRepo.saveAll(fired).ok());
    const int before = redraws;
    companionAnnounces();
    EXPECT_EQ(redraws, before + 1);
    // Index 2 is "stand", which has no edits and takes the companion's schedule whole: 9:20 plus
    // 60 minutes.
    EXPECT_EQ(lists.reminders()[2].nextTrigger, at(10, 20));
    EXPECT_EQ(card("water").frame.status, "Paused") << "still the user's";
    EXPECT_TRUE(card("water").frame.buttons.saveEnabled);
    EXPECT_FALSE(card("stand").frame.buttons.saveEnabled);
    editors().save("water");
    editors().save("eyes");
    // Only the switch of water was edited, so its schedule is the companion's: 9:20 plus 45
    // minutes. The interval of eyes was edited, so the due time set by the slider wins over the
    // companion's.
    EXPECT_EQ(storedReminder("water").nextTrigger, at(10, 5));
    EXPECT_EQ(storedReminder("eyes").nextTrigger, eyesDue);
}

TEST_F(ReminderSection, OurOwnAnnouncementDoesNotReloadTheLists) {
    editors().setEnabled("water", false);
    // A row changed behind the page's back shows only after someone else announces a change.
    ASSERT_TRUE(db->execute("UPDATE reminders SET title = 'Tea' WHERE id = 'stand'").ok());
    editors().save("water");
    // Lets queued work run, so that our own announcement has had its chance to cause a reload
    // before the heading is checked.
    tasks.drain();
    EXPECT_EQ(card("stand").frame.heading, "Stand up");
    companionAnnounces();
    EXPECT_EQ(card("stand").frame.heading, "Tea");
}

TEST_F(ReminderSection, DeletingRemovesTheRecordOnlyOnceTheTableDid) {
    const std::string kept = addCustom("Plants");
    const std::string gone = addCustom("Ferns");
    // Each call returns the announcements since the previous call and starts again from zero.
    // Calling it here drops those of the two saves, so the counts below belong to the deletes.
    ownAnnouncements();
    editors().remove("water");
    EXPECT_EQ(cardIds().size(), 6u) << "built-in reminders cannot be deleted";

    editors().remove(gone);
    EXPECT_EQ(cardIds().size(), 5u);
    EXPECT_FALSE(reminderRepo.find(gone).value());
    EXPECT_EQ(lists.reminders().size(), 5u);
    EXPECT_EQ(ownAnnouncements(), 1u);

    // Makes the table refuse this kind of statement from now on, through a trigger named after it.
    // It comes after the successful delete, which it would have blocked.
    refuse("DELETE", "reminders");
    editors().remove(kept);
    EXPECT_EQ(cardIds().back(), kept);
    // The list still holds five reminders: the record is dropped only after the table has deleted
    // its row, so the page and the table agree after a failure.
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
    // The record in the list is changed only after a successful write, so a refused save leaves it
    // switched on while the card keeps the user's edit.
    EXPECT_TRUE(lists.reminders()[0].enabled);
    EXPECT_EQ(ownAnnouncements(), 0u);
}

TEST_F(ReminderSection, AReminderDeletedMeanwhileIsNotBroughtBack) {
    const std::string id = addCustom("Plants");
    // Removed behind the editors' back and not announced, so the card is still there to be edited
    // and saved. The save must then report the missing row rather than insert it again.
    ASSERT_TRUE(reminderRepo.remove(id).ok());
    editors().setMessage(id, "Water the fern");
    editors().save(id);
    EXPECT_EQ(card(id).frame.error, "Could not save: it is no longer stored");
    EXPECT_FALSE(reminderRepo.find(id).value());
}

TEST_F(ReminderSection, AReminderNeedsANameToBeSaved) {
    const std::string saved = addCustom("Plants");
    editors().openNewCard();
    const std::string fresh = editors().view().newCard->frame.id;
    // Blank is blank however it is typed: spaces, a tab, a no-break space.
    for (const char* blank : {"", "   ", "\t", "\xC2\xA0"}) {
        // A stored reminder and a new card are both tried, since one would be updated and the
        // other inserted.
        for (const std::string& id : {saved, fresh}) {
            editors().setTitle(id, blank);
            const ReminderCardView v = card(id);
            EXPECT_EQ(v.name->problem, "Give this reminder a name") << '"' << blank << '"';
            EXPECT_FALSE(v.frame.buttons.saveEnabled);
            EXPECT_EQ(v.frame.enabled.accessibleName, "Enable Unnamed reminder");
            // Save is called although its button is disabled: the name is required by save itself,
            // not only by the button.
            editors().save(id);
        }
    }
    EXPECT_EQ(storedReminder(saved).title, "Plants");
    EXPECT_FALSE(reminderRepo.find(fresh).value());
    EXPECT_EQ(card(saved).frame.heading, "Unnamed reminder");
    ownAnnouncements();
    // The leading space counts neither as blank nor as something to trim: the title is stored just
    // as typed.
    editors().setTitle(saved, " Ferns");
    EXPECT_EQ(card(saved).name->problem, "");
    editors().save(saved);
    EXPECT_EQ(storedReminder(saved).title, " Ferns");
    EXPECT_EQ(ownAnnouncements(), 1u);
}

TEST(TextRoom, WideCharactersTakeTheRoomOfTwo) {
    // Room is neither bytes nor code points: "café" is five bytes but takes 4, and two ideographs
    // are six bytes and also take 4. Malformed bytes still use up room.
    const struct {
        const char* text;
        int room;
    } rows[] = {
        {"", 0},
        {"Stand up", 8},
        {"caf\xC3\xA9", 4},              // é as one code point
        {"\xE6\xB0\xB4\xE3\x82\x92", 4}, // two ideographs
        {"\xF0\x9F\x92\xA7!", 3},        // an emoji and a letter
        {"\xEA\xB0\x80", 2},             // a Hangul syllable
        {"\xFF\xFE", 2},                 // malformed bytes count one each
        {"\xE6\xB0", 2},                 // a cut-off sequence too
    };
    for (const auto& row : rows) {
        EXPECT_EQ(textRoom(row.text), row.room) << row.text;
    }
}

TEST_F(ReminderSection, AMessageIsKeptToWhatTheBubbleShows) {
    const std::string id = addCustom("Plants");
    // Exactly at the limit, which still fits: the counter reads 60 of 60 and nothing is marked as
    // over.
    const std::string full(kMessageRoom, 'a');
    editors().setMessage(id, full);
    EXPECT_EQ(card(id).message->counter, "60 / 60");
    EXPECT_FALSE(card(id).message->counterOver);
    EXPECT_EQ(card(id).message->problem, "");
    // One more letter, or a long paste, is refused: the message stays as it was.
    for (const std::string& longer : {full + "a", std::string(5000, 'b')}) {
        editors().setMessage(id, longer);
        const ReminderCardView v = card(id);
        // A text that is too long is refused whole, not cut to fit, so none of the pasted letters
        // appear. The problem line is the only sign that something was typed.
        EXPECT_EQ(v.message->value, full);
        EXPECT_TRUE(v.message->counterOver);
        EXPECT_EQ(v.message->problem, "The bubble has no room for more");
    }
    // Thirty ideographs fill it as well; the thirty-first does not fit.
    std::string wide;
    // Each ideograph takes the room of two, so thirty make 60 and one more would make 62.
    for (int i = 0; i < 30; ++i) {
        wide += "\xE6\xB0\xB4";
    }
    editors().setMessage(id, wide);
    EXPECT_EQ(card(id).message->value, wide);
    EXPECT_EQ(card(id).message->counter, "60 / 60");
    // Refused just before the save, so that the save has a warning to clear.
    editors().setMessage(id, wide + "\xE6\xB0\xB4");
    EXPECT_EQ(card(id).message->value, wide);
    editors().save(id);
    EXPECT_EQ(storedReminder(id).message, wide);
    EXPECT_FALSE(card(id).message->counterOver) << "the refusal is forgotten once saved";
    // Names are kept to 40.
    editors().setTitle(id, std::string(kNameRoom + 1, 'n'));
    // Like a message, a name of 41 letters is refused whole and the earlier name stays.
    EXPECT_EQ(card(id).name->value, "Plants");
    EXPECT_EQ(card(id).name->problem, "That is as long as a name can be");
}

TEST_F(ReminderSection, AMessageStoredLongerStillShowsAndMayOnlyBeShortened) {
    Reminder old = schedules::makeCustomReminder(kOpened, 7);
    old.title = "Essay";
    old.message = std::string(5000, 'x');
    // Goes straight to the repository, because the editors would refuse so long a message. The
    // lists are then loaded again to pick the row up.
    ASSERT_TRUE(reminderRepo.save(old, 4).ok());
    ASSERT_TRUE(lists.load().ok());
    ReminderCardView v = card(old.id);
    EXPECT_EQ(v.message->value, old.message);
    EXPECT_EQ(v.message->counter, "5000 / 60");
    EXPECT_TRUE(v.message->counterOver);
    EXPECT_EQ(v.message->problem,
              "Saved before there was a limit: the bubble shows only its start");
    // Other changes save with the message as it was.
    editors().setInterval(old.id, 60);
    // A message over the limit blocks saving only when it was changed; otherwise such a reminder
    // could not be given a new interval without rewriting its text.
    EXPECT_TRUE(card(old.id).frame.buttons.saveEnabled);
    editors().save(old.id);
    EXPECT_EQ(storedReminder(old.id).intervalMinutes, 60);
    EXPECT_EQ(storedReminder(old.id).message, old.message);
    // Typing more is refused; cutting it is taken, but it saves only once it fits.
    editors().setMessage(old.id, old.message + "y");
    EXPECT_EQ(card(old.id).message->value, old.message);
    // One letter fewer is accepted although 4999 is still far over 60; refusing it would make it
    // impossible to shorten the text letter by letter.
    editors().setMessage(old.id, std::string(4999, 'x'));
    v = card(old.id);
    EXPECT_EQ(v.message->counter, "4999 / 60");
    EXPECT_EQ(v.message->problem, "Too long: shorten it to save it");
    EXPECT_FALSE(v.frame.buttons.saveEnabled);
    editors().setMessage(old.id, std::string(60, 'x'));
    EXPECT_TRUE(card(old.id).frame.buttons.saveEnabled);
    editors().save(old.id);
    EXPECT_EQ(storedReminder(old.id).message, std::string(60, 'x'));
}

TEST_F(ReminderSection, ADeletedReminderComesBackExactlyOnUndo) {
    const std::string plants = addCustom("Plants");
    const std::string ferns = addCustom("Ferns");
    // The companion fires "Plants" meanwhile: it comes back with that schedule.
    Reminder fired = storedReminder(plants);
    schedules::markFired(fired, at(9, 30));
    // The lists are not told of this firing, so their copy of "Plants" is out of date. Undo can
    // bring the new schedule back only if the delete took the row from the table.
    ASSERT_TRUE(reminderRepo.save(fired, 4).ok());
    const std::vector<std::string> before = cardIds();
    ownAnnouncements();

    editors().remove(plants);
    ReminderSectionView v = editors().view();
    EXPECT_FALSE(reminderRepo.find(plants).value()) << "gone from the table at once";
    ASSERT_TRUE(v.undo);
    EXPECT_EQ(v.undo->text, "Deleted \xE2\x80\x9CPlants\xE2\x80\x9D");
    EXPECT_EQ(v.undo->button, "Undo");
    EXPECT_EQ(v.undo->accessibleName, "Undo deleting Plants");
    // The undo line takes the place the card had, index 4 after the four built-in reminders.
    EXPECT_EQ(v.undo->position, 4u);
    EXPECT_EQ(ownAnnouncements(), 1u);

    editors().undoDelete();
    EXPECT_EQ(cardIds(), before);
    // Compares the whole reminder, including its id and its firing times, so a newly made one with
    // the same title would not pass.
    EXPECT_EQ(storedReminder(plants), fired);
    EXPECT_EQ(sortOrderOf("reminders", plants), 4);
    EXPECT_EQ(lists.reminders()[4], fired);
    EXPECT_FALSE(editors().view().undo);
    EXPECT_EQ(ownAnnouncements(), 1u);
    // Loading again checks the order kept in the table as well as the order in memory, which undo
    // restores separately.
    ASSERT_TRUE(lists.load().ok());
    EXPECT_EQ(cardIds(), before) << "the same order after reopening";
    EXPECT_EQ(cardIds().back(), ferns);
}

TEST_F(ReminderSection, UndoIsOfferedForTheLastDeleteForAFewSecondsOnly) {
    const std::string plants = addCustom("Plants");
    const std::string ferns = addCustom("Ferns");
    editors().remove(plants);
    // A second delete replaces the first offer, so "Plants" can no longer be brought back.
    editors().remove(ferns);
    // The literal is split because F is a hexadecimal digit: written together, the escape before
    // it would run on into "Ferns".
    EXPECT_EQ(editors().view().undo->text, "Deleted \xE2\x80\x9C"
                                           "Ferns\xE2\x80\x9D");
    // Checks both sides of the limit: one millisecond before kUndoMs the offer still stands, at
    // kUndoMs it is gone.
    timers.advanceTo(ReminderEditors::kUndoMs - 1);
    EXPECT_TRUE(editors().view().undo);
    const int before = redraws;
    timers.advanceTo(ReminderEditors::kUndoMs);
    EXPECT_FALSE(editors().view().undo);
    // Both deletes happened at the same moment, so a timer left over from the first could add a
    // second redraw here.
    EXPECT_EQ(redraws, before + 1);
    // Once the offer has run out, undo does nothing and neither row returns.
    editors().undoDelete();
    EXPECT_FALSE(reminderRepo.find(ferns).value());
    EXPECT_FALSE(reminderRepo.find(plants).value());
    EXPECT_EQ(timers.pending(), 0u);
}

TEST_F(ReminderSection, AnUndoTheTableRefusesSaysSoAndCanBeTriedAgain) {
    const std::string plants = addCustom("Plants");
    editors().remove(plants);
    // Comes after addCustom, whose save has to insert a row itself.
    refuse("INSERT", "reminders");
    ownAnnouncements();
    editors().undoDelete();
    // A failed undo keeps the offer and puts the reason on it; the deleted reminder would
    // otherwise be lost with the first failure.
    ASSERT_TRUE(editors().view().undo);
    const auto error = editors().view().undo->error;
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->starts_with("Could not bring it back: ")) << *error;
    EXPECT_EQ(cardIds().size(), 4u);
    EXPECT_EQ(ownAnnouncements(), 0u);
    // Lifts the refusal, so the second try runs on the same offer and succeeds.
    ASSERT_TRUE(db->executeScript("DROP TRIGGER refuse_INSERT").ok());
    editors().undoDelete();
    EXPECT_EQ(cardIds().back(), plants);
}

TEST_F(ReminderSection, EachButtonNamesItsCard) {
    const std::string id = addCustom("Plants");
    // The visible button texts are the same on each card, so the accessible names add the
    // reminder's title to tell them apart.
    const CardButtons b = card(id).frame.buttons;
    EXPECT_EQ(b.deleteName, "Delete Plants");
    EXPECT_EQ(b.cancelName, "Cancel Plants");
    EXPECT_EQ(b.saveName, "Save reminder Plants");
    EXPECT_EQ(card("stand").frame.buttons.saveName, "Save reminder Stand up");
}

} // namespace
} // namespace tiko::test
