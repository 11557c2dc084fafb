/*
 * Works the alarm section with simulated keys and clicks, then compares what the cards show with
 * what is stored. A test opens the rig with its alarms, shows the view and finds the controls by
 * name. Edits stay on the card as a draft: Save alarm writes the record, while Cancel puts the
 * stored values back. Save is enabled only in between, and only while the typed time parses.
 */
#include "schedule_views_rig.h"
#include "ui/settings/view/toggle_switch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tiko::test {
namespace {

using ui::settings_view::ToggleSwitch;

// A day counted in kMin, 1440 of them, for moving a trigger to the same time on the next day.
constexpr std::int64_t kDay = 24 * 60 * kMin;

TEST_F(ScheduleViews, AnAlarmCardForwardsEachControlAndSavesTheWholeRecord) {
    open({standupAlarm()});
    show<AlarmSectionView>();
    EXPECT_TRUE(showsLabel("09:30 \u00B7 daily"));
    EXPECT_TRUE(showsLabel("Every day"));
    EXPECT_TRUE(showsLabel("Alarms still go off while reminders are paused. An alarm "
                           "is a moment you asked for."));
    EXPECT_EQ(named<QLineEdit>("Alarm message")->placeholderText(), "Standup \u2014 it's time.");

    // A time that does not parse stays in the field with the reason under it, also once the
    // field is left, and the card cannot be saved until it is corrected.
    auto* time = named<QLineEdit>("Alarm time");
    EXPECT_EQ(time->text(), "09:30");
    time->setFocus();
    time->selectAll();
    // The keys replace the selected text; without selectAll they would be added to the 09:30
    // already there.
    QTest::keyClicks(time, "25:00");
    EXPECT_EQ(time->text(), "25:00");
    EXPECT_FALSE(button("alarm-standup", "Save alarm")->isEnabled());
    named("Alarm name")->setFocus();
    EXPECT_EQ(time->text(), "25:00");
    EXPECT_TRUE(showsLabel("Use a time like 07:30"));
    EXPECT_EQ(time->accessibleDescription(), "Use a time like 07:30");
    // The heading keeps the last time that parsed while the field holds 25:00.
    EXPECT_TRUE(showsLabel("09:30 \u00B7 daily"));

    time->setFocus();
    time->selectAll();
    QTest::keyClicks(time, "7:05");
    EXPECT_TRUE(showsLabel("07:05 \u00B7 daily"));
    EXPECT_EQ(time->text(), "7:05"); // not rewritten under the user's fingers
    EXPECT_FALSE(showsLabel("Use a time like 07:30"));

    auto* warning = named<QComboBox>("Standup warning");
    warning->setFocus();
    // End jumps to the last entry of the list, the longest warning checked here.
    QTest::keyClick(warning, Qt::Key_End);
    EXPECT_EQ(warning->currentText(), "30 minutes before");
    auto* pose = named<QComboBox>("Standup pose");
    pose->setFocus();
    // Home picks the first pose, which for an alarm is stored as no animation at all.
    QTest::keyClick(pose, Qt::Key_Home);
    named<ToggleSwitch>("Repeat Standup daily")->click();
    EXPECT_TRUE(showsLabel("Off: it goes off once, then switches itself off"));
    EXPECT_TRUE(showsLabel("07:05 \u00B7 once"));
    auto* message = named<QLineEdit>("Alarm message");
    QTest::keyClicks(message, "Up!");

    button("alarm-standup", "Save alarm")->click();
    const Alarm saved = storedAlarm("alarm-standup");
    EXPECT_EQ(saved.atMinutes, 7 * 60 + 5);
    // The trigger is 07:05 on the following day. The warning of 30 minutes is kept apart in
    // leadMinutes and is not taken off the trigger.
    EXPECT_EQ(saved.nextTrigger, at(7, 5) + kDay);
    EXPECT_EQ(saved.leadMinutes, 30);
    EXPECT_FALSE(saved.repeatDaily);
    EXPECT_EQ(saved.animation, std::nullopt);
    EXPECT_EQ(saved.message, "Up!");
    // After a save the draft equals the stored record again, so there is nothing left to save.
    EXPECT_FALSE(button("alarm-standup", "Save alarm")->isEnabled());

    button("alarm-standup", "Delete")->click();
    // Widgets given to deleteLater go only when their DeferredDelete event is delivered, so it is
    // sent here before the card is looked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alarmRepo.find("alarm-standup").value());
    EXPECT_EQ(window->findChild<QWidget*>("alarm-standup"), nullptr);
}

TEST_F(ScheduleViews, ANewAlarmOpensWithTheKeyboardInItsName) {
    open();
    show<AlarmSectionView>();
    QPushButton* invite = nullptr;
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (b->text() == "New alarm") {
            invite = b;
        }
    }
    ASSERT_NE(invite, nullptr);
    QTest::keyClick(invite, Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_FALSE(invite->isVisible());
    // The field is taken from the keyboard focus and not looked up by name, which is what proves
    // that the new card took the keyboard.
    auto* name = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->accessibleName(), "Alarm name");
    EXPECT_EQ(name->placeholderText(), "Standup");
    name->selectAll();
    QTest::keyClicks(name, "Tea");
    EXPECT_TRUE(showsLabel("New alarm")); // the heading of a card not yet saved
    EXPECT_EQ(named<QLineEdit>("Alarm time")->text(), "10:00"); // an hour on, rounded up
    EXPECT_TRUE(showsLabel("10:00 \u00B7 once"));

    // The id of a new alarm is not known beforehand, so it is read from the card that holds the
    // name field.
    const std::string id = cardIdOf(name);
    button(id, "Save alarm")->click();
    EXPECT_EQ(storedAlarm(id).label, "Tea");
    EXPECT_TRUE(invite->isVisible());
    EXPECT_TRUE(showsLabel("Tea"));
    EXPECT_NE(button(id, "Delete"), nullptr);
}

TEST_F(ScheduleViews, TheKeyboardReachesEveryAlarmControl) {
    open({standupAlarm()});
    show<AlarmSectionView>();
    const std::vector<QWidget*> order = tabOrderFrom(named("Enable Standup"));
    std::vector<QWidget*> expected;
    for (const QString name :
         {"Enable Standup", "Alarm name", "Alarm time", "Repeat Standup daily", "Standup warning",
          "Alarm message", "Standup avatar", "Standup pose"}) {
        expected.push_back(named(name));
    }
    // The range below takes expected.size() entries from order, so a shorter order has to stop the
    // test here. Further controls may follow the eight compared.
    ASSERT_GE(order.size(), expected.size());
    EXPECT_EQ(std::vector<QWidget*>(order.begin(), order.begin() + long(expected.size())),
              expected);

    auto* daily = named<ToggleSwitch>("Repeat Standup daily");
    daily->setFocus();
    QTest::keyClick(daily, Qt::Key_Space);
    EXPECT_FALSE(daily->isChecked());
    EXPECT_TRUE(button("alarm-standup", "Save alarm")->isEnabled());
    // Cancel brings the switch back to daily and, with the draft equal to the record, disables
    // Save again.
    QTest::keyClick(button("alarm-standup", "Cancel"), Qt::Key_Space);
    EXPECT_TRUE(daily->isChecked());
    EXPECT_FALSE(button("alarm-standup", "Save alarm")->isEnabled());
}

} // namespace
} // namespace tiko::test
