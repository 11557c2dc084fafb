#include "schedule_views_rig.h"
#include "support/widget_pictures.h"

namespace tiko::test {
namespace {

// Pictures of both sections at their full height, every card shown, for a look by eye: light
// and dark, at the scale this run has
// (QT_SCALE_FACTOR), written under the build folder.
TEST_F(ScheduleViews, WritesPicturesOfBothSections) {
    const QString folder = test::pictureFolder();
    open({standupAlarm()});
    for (const bool dark : {false, true}) {
        const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        auto& reminders = show<ReminderSectionView>(dark);
        for (QPushButton* b : window->findChildren<QPushButton*>()) {
            if (b->text() == "New reminder") {
                b->click();
            }
        }
        reminders.adjustSize();
        window->resize(720, window->sizeHint().height());
        QApplication::processEvents();
        EXPECT_TRUE(window->grab().save(folder + "/reminders-full-" + theme + ".png"));

        show<AlarmSectionView>(dark);
        window->resize(720, window->sizeHint().height());
        QApplication::processEvents();
        EXPECT_TRUE(window->grab().save(folder + "/alarms-full-" + theme + ".png"));
    }
}

} // namespace
} // namespace tiko::test
