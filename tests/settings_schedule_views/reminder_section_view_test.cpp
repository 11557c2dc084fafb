/*
 * Works the reminder section with simulated keys, clicks and slider moves, and checks labels,
 * focus, accessible names and stored rows. A test fills the rig with open() or openWithPlants()
 * before it shows the view. Changes collect in a draft on the card until Save reminder writes
 * them; Delete acts at once and leaves an Undo for a limited time. Time comes from the rig's clock
 * and timers, so a test moves it on by hand.
 */
#include "schedule_views_rig.h"
#include "ui/settings/view/toggle_switch.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace tiko::test {
namespace {

using ui::settings_view::ToggleSwitch;

// Hidden buttons are passed over, so a null result means that the button is not on offer, even if
// its widget still exists.
QPushButton* invitationButton(QWidget* root, const QString& text) {
    for (QPushButton* b : root->findChildren<QPushButton*>()) {
        if (b->text() == text && b->isVisible()) {
            return b;
        }
    }
    return nullptr;
}

// Asks the accessibility interface, so it returns the name a screen reader would get. The widget
// must not be null.
QString accessibleName(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

TEST_F(ScheduleViews, RemindersDrawTheModelAndSaveWhatTheControlsChange) {
    open();
    show<ReminderSectionView>();
    EXPECT_TRUE(named<ToggleSwitch>("Enable Drink water")->isChecked());
    EXPECT_FALSE(named<ToggleSwitch>("Enable Stretch")->isChecked());
    EXPECT_TRUE(showsLabel("\u201CTime to drink some water!\u201D"));
    EXPECT_TRUE(showsLabel("Paused"));
    EXPECT_TRUE(showsLabel("45 min"));
    // A reminder that is off has no interval, avatar or pose to set.
    for (QSlider* s : window->findChild<QWidget*>("stretch")->findChildren<QSlider*>()) {
        // The sliders of a disabled reminder may still exist; what counts is that none is visible.
        EXPECT_FALSE(s->isVisible());
    }
    EXPECT_NE(invitationButton(window.get(), "New reminder"), nullptr);

    // The new cycle starts when the slider moves, not when the card is saved.
    // The slider counts in minutes, in steps of 5: a position between steps is the nearest.
    QSlider* every = named<QSlider>("Drink water interval");
    EXPECT_EQ(every->value(), 45);
    // The clock moves before and after the slider does, so the three moments differ. With the
    // slider moved at minute 2 and the save at minute 5, the trigger must be at minute 32;
    // counting from the save would give 35.
    clock.advance(2 * kMin);
    const std::int64_t moved = clock.nowMs();
    // 31 lies one minute from 30 and four from 35, so it becomes 30, and the slider itself is put
    // back to that value.
    every->setValue(31);
    EXPECT_TRUE(showsLabel("30 min"));
    EXPECT_EQ(every->value(), 30);
    EXPECT_EQ(named<QComboBox>("Drink water pose")->currentText(), "Wave");
    named<QComboBox>("Drink water pose")->setFocus();
    QTest::keyClick(named<QComboBox>("Drink water pose"), Qt::Key_End);
    clock.advance(3 * kMin);
    QPushButton* save = button("water", "Save reminder");
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->isEnabled());
    save->click();
    const Reminder water = storedReminder("water");
    EXPECT_EQ(water.intervalMinutes, 30);
    EXPECT_EQ(water.nextTrigger, moved + 30 * kMin);
    EXPECT_EQ(water.animation, "sit"); // the avatar's own pose, last in the list
    EXPECT_FALSE(save->isEnabled());

    // "Default" stores "wave"; switching off keeps the schedule.
    const std::int64_t standDue = storedReminder("stand").nextTrigger;
    named<QComboBox>("Stand up pose")->setFocus();
    QTest::keyClick(named<QComboBox>("Stand up pose"), Qt::Key_Home);
    named<ToggleSwitch>("Enable Stand up")->click();
    EXPECT_FALSE(named<ToggleSwitch>("Enable Stand up")->isChecked());
    button("stand", "Save reminder")->click();
    EXPECT_FALSE(storedReminder("stand").enabled);
    EXPECT_EQ(storedReminder("stand").animation, "wave");
    // Compared with the trigger read before the edits, so neither the new pose nor switching off
    // may have moved it.
    EXPECT_EQ(storedReminder("stand").nextTrigger, standDue);
}

TEST_F(ScheduleViews, ANewReminderIsTypedSavedAndDeleted) {
    open();
    ReminderSectionView& section = show<ReminderSectionView>();
    invitationButton(window.get(), "New reminder")->click();
    QApplication::processEvents();
    // The invitation is gone while the unsaved card is open, and returns after the save below.
    EXPECT_EQ(invitationButton(window.get(), "New reminder"), nullptr);
    auto* name = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->accessibleName(), "Reminder name");
    EXPECT_EQ(name->text(), "New reminder");
    name->selectAll();
    QTest::keyClicks(name, "Water the plants");
    // Each key redraws the card; the field keeps the keyboard and what was typed.
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_EQ(name->text(), "Water the plants");
    // The switch is named after the reminder, so finding it under the new name shows that the card
    // followed the typing.
    EXPECT_NE(named<ToggleSwitch>("Enable Water the plants"), nullptr);
    // Nothing is selected in this field, so the key is added to the default message, giving "Time
    // for a break.!".
    QTest::keyClicks(named<QLineEdit>("Reminder message"), "!");

    const std::string id = cardIdOf(name);
    // The id is needed to find the card's buttons and the stored row, so a wrong one ends the test
    // here.
    ASSERT_TRUE(id.starts_with("custom-")) << id;
    button(id, "Save reminder")->click();
    EXPECT_EQ(storedReminder(id).title, "Water the plants");
    EXPECT_EQ(storedReminder(id).message, "Time for a break.!");
    EXPECT_EQ(sortOrderOf("reminders", id), 4);
    EXPECT_NE(invitationButton(window.get(), "New reminder"), nullptr);

    button(id, "Delete")->click();
    // The card's widget is removed by a deferred delete, which has to be delivered before the
    // lookup can come back empty.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(reminderRepo.find(id).value());
    EXPECT_EQ(window->findChild<QWidget*>(QString::fromStdString(id)), nullptr);
    // One announcement for the save and one for the delete; typing alone adds none.
    EXPECT_EQ(ownAnnouncements(), 2u);

    // Leaving the section drops what was not saved.
    named<ToggleSwitch>("Enable Eye break")->click();
    // Closing and opening again stands for leaving the section and coming back; the switch then
    // shows the stored state, which is on.
    section.closed();
    section.opened();
    QApplication::processEvents();
    EXPECT_TRUE(named<ToggleSwitch>("Enable Eye break")->isChecked());
}

TEST_F(ScheduleViews, AFailedSaveIsToldOnItsCard) {
    open();
    show<ReminderSectionView>();
    // Set after the section is shown and before the save, so that only the writing of the changed
    // reminder meets the refusal.
    refuse("UPDATE", "reminders");
    named<ToggleSwitch>("Enable Eye break")->click();
    button("eyes", "Save reminder")->click();
    QLabel* error = nullptr;
    // Only labels inside the eyes card are searched, so a message shown elsewhere would not count.
    for (QLabel* l : window->findChild<QWidget*>("eyes")->findChildren<QLabel*>()) {
        if (l->text().startsWith("Could not save: ") && l->isVisible()) {
            error = l;
        }
    }
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->text().contains("rows are kept"));
    // The draft survives the failure, so the user can try the save again.
    EXPECT_TRUE(button("eyes", "Save reminder")->isEnabled());
}

TEST_F(ScheduleViews, TheKeyboardReachesAndChangesEveryReminderControl) {
    open();
    show<ReminderSectionView>();
    // A new card is opened so that the name and message fields are among the controls to be
    // reached.
    invitationButton(window.get(), "New reminder")->click();
    QApplication::processEvents();
    const std::vector<QWidget*> order = tabOrderFrom(named("Enable Drink water"));
    const std::set<QWidget*> reached(order.begin(), order.end());
    for (const QString name :
         {"Enable Drink water", "Drink water interval", "Drink water avatar", "Drink water pose",
          "Enable Stretch", "Reminder name", "Reminder message", "Enable New reminder"}) {
        EXPECT_TRUE(reached.count(named(name))) << name.toStdString();
    }
    // Cards follow one another: the water card's controls come before the eyes card's.
    const auto position = [&](const QString& name) {
        // A control that is not in the tab order gets order.size(), a position behind all that
        // were found.
        return std::find(order.begin(), order.end(), named(name)) - order.begin();
    };
    EXPECT_LT(position("Drink water pose"), position("Enable Eye break"));
    EXPECT_LT(position("Enable Eye break"), position("Eye break interval"));

    auto* eyes = named<ToggleSwitch>("Enable Eye break");
    eyes->setFocus();
    QTest::keyClick(eyes, Qt::Key_Space);
    EXPECT_FALSE(eyes->isChecked());
    auto* every = named<QSlider>("Stand up interval");
    every->setFocus();
    // One press of Right is one step of the slider: 60 minutes become 65.
    QTest::keyClick(every, Qt::Key_Right);
    EXPECT_TRUE(showsLabel("65 min"));
    EXPECT_EQ(QApplication::focusWidget(), every);
    auto* avatar = named<QComboBox>("Stand up avatar");
    avatar->setFocus();
    QTest::keyClick(avatar, Qt::Key_Down);
    EXPECT_EQ(avatar->currentText(), "Tobble");
    // A single save carries both the interval and the avatar changed above.
    QTest::keyClick(button("stand", "Save reminder"), Qt::Key_Space);
    EXPECT_EQ(storedReminder("stand").intervalMinutes, 65);
    EXPECT_EQ(storedReminder("stand").avatarId, "tobble");
}

TEST_F(ScheduleViews, DeleteLeavesAnUndoWhereTheCardWasThatTheKeyboardReaches) {
    const Reminder plants = openWithPlants();
    show<ReminderSectionView>();
    auto* remove = named<QPushButton>("Delete Plants");
    remove->setFocus();
    QTest::keyClick(remove, Qt::Key_Space);
    // The old card goes first; the events processed next let the Undo row settle and take the
    // focus.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_FALSE(reminderRepo.find(plants.id).value());
    EXPECT_TRUE(showsLabel("Deleted \u201CPlants\u201D"));
    auto* undo = qobject_cast<QPushButton*>(QApplication::focusWidget());
    ASSERT_NE(undo, nullptr) << "the keyboard goes on to Undo";
    EXPECT_EQ(undo->text(), "Undo");
    EXPECT_EQ(accessibleName(undo), "Undo deleting Plants");
    // Where the card was: under the last built-in card.
    QWidget* stretch = window->findChild<QWidget*>("stretch");
    // The two widgets may have different parents, so both positions are mapped to the window
    // before they are compared.
    EXPECT_GT(undo->mapTo(window.get(), QPoint()).y(), stretch->mapTo(window.get(), QPoint()).y());

    QTest::keyClick(undo, Qt::Key_Space);
    QApplication::processEvents();
    // The whole record is compared, so Undo has to bring back the id and the schedule as well as
    // the visible fields. Its place in the list is checked separately below.
    EXPECT_EQ(storedReminder(plants.id), plants);
    EXPECT_EQ(sortOrderOf("reminders", plants.id), 4);
    EXPECT_FALSE(showsLabel("Deleted \u201CPlants\u201D"));
    QWidget* card = window->findChild<QWidget*>(QString::fromStdString(plants.id));
    ASSERT_NE(card, nullptr);
    // Any control on the card will do; the keyboard just must not be lost when the Undo button
    // goes.
    EXPECT_TRUE(card->isAncestorOf(QApplication::focusWidget())) << "back on the card";
    EXPECT_EQ(ownAnnouncements(), 2u);

    // Left alone, the offer goes after a few seconds.
    named<QPushButton>("Delete Plants")->click();
    QApplication::processEvents();
    // The offer ends by the rig's timers, so they are moved to kUndoMs and no real time has to
    // pass.
    timers.advanceTo(ui::schedule_editors::ReminderEditors::kUndoMs);
    EXPECT_FALSE(showsLabel("Deleted \u201CPlants\u201D"));
}

TEST_F(ScheduleViews, EveryReminderControlIsNamedForAssistiveTechnology) {
    const Reminder plants = openWithPlants();
    show<ReminderSectionView>();
    named<QLineEdit>("Reminder message")->setFocus();
    // The edit gives the card something to save or drop before its buttons are checked.
    QTest::keyClicks(named<QLineEdit>("Reminder message"), "!");
    const std::string id = plants.id;
    // The caption is the same on each card, so the accessible name adds which reminder the button
    // belongs to.
    EXPECT_EQ(accessibleName(button(id, "Save reminder")), "Save reminder Plants");
    EXPECT_EQ(accessibleName(button(id, "Cancel")), "Cancel Plants");
    EXPECT_EQ(accessibleName(button(id, "Delete")), "Delete Plants");
    for (const QString name : {"Reminder name", "Reminder message", "Enable Plants",
                               "Plants interval", "Plants avatar", "Plants pose"}) {
        EXPECT_EQ(accessibleName(named(name)), name);
    }
    // A choice is named by its label, not by the value it shows; the slider reads minutes.
    QAccessibleInterface* pose = QAccessible::queryAccessibleInterface(named("Drink water pose"));
    EXPECT_EQ(pose->text(QAccessible::Name), "Drink water pose");
    EXPECT_EQ(pose->text(QAccessible::Value), "Wave");
    QAccessibleInterface* every =
        QAccessible::queryAccessibleInterface(named("Drink water interval"));
    ASSERT_NE(every->valueInterface(), nullptr);
    EXPECT_EQ(every->valueInterface()->currentValue().toInt(), 45);
}

TEST_F(ScheduleViews, TypingPastTheBubblesRoomIsKeptOutOfTheField) {
    const Reminder plants = openWithPlants();
    show<ReminderSectionView>();
    auto* message = named<QLineEdit>("Reminder message");
    message->setFocus();
    message->setText(QString(58, 'a'));
    message->setCursorPosition(3);
    QTest::keyClicks(message, "bcde");
    // The field held 58 characters and takes 60, so only "b" and "c" fit at position 3: 3 + 2 + 55
    // = 60. The keys "d" and "e" are refused, nothing is pushed off the end, and the cursor stops
    // at 5.
    EXPECT_EQ(message->text(), "aaabc" + QString(55, 'a'));
    EXPECT_EQ(message->cursorPosition(), 5);
    EXPECT_TRUE(showsLabel("60 / 60"));
    EXPECT_TRUE(showsLabel("The bubble has no room for more"));
    QLabel* counter = nullptr;
    for (QLabel* l : window->findChildren<QLabel*>()) {
        counter = l->text() == "60 / 60" ? l : counter;
    }
    // The label is kept by pointer because its text changes after the Backspace, when a search for
    // "60 / 60" would no longer find it.
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->property("role").toString(), "error");
    EXPECT_EQ(message->accessibleDescription(), "The bubble has no room for more 60 / 60");
    QTest::keyClick(message, Qt::Key_Backspace);
    // One character below the limit is enough to turn the counter from error back to muted.
    EXPECT_EQ(counter->property("role").toString(), "muted");
    button(plants.id, "Save reminder")->click();
    // The 60 characters less the one taken by Backspace; they are plain ASCII, so the size in
    // bytes is also 59.
    EXPECT_EQ(storedReminder(plants.id).message.size(), 59u);

    // A blank name is said under the field and keeps the card from being saved.
    auto* name = named<QLineEdit>("Reminder name");
    name->setFocus();
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    EXPECT_TRUE(showsLabel("Give this reminder a name"));
    EXPECT_FALSE(button(plants.id, "Save reminder")->isEnabled());
    // With the name blank, the switch falls back to "Unnamed reminder" and so still has a name to
    // be found by.
    EXPECT_NE(named("Enable Unnamed reminder"), nullptr);
}

} // namespace
} // namespace tiko::test
