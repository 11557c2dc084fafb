/*
 * Drives the erase options widget with mouse clicks and slider moves, then checks what it draws,
 * what it reports and which controls it leaves enabled. State goes in through show(), which takes
 * the options and an enabled flag. What the user changes comes back through three callbacks, and
 * the fixture writes all of them into one list of strings, so a test checks the order of the
 * reports as well as their content.
 */
#include "support/widget_keyboard.h"
#include "ui/settings/view/erase_options_view.h"
#include "ui/settings/view/toggle_switch.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace tiko::ui::settings_view {
namespace {

using settings_avatars::EraseOptions;

struct EraseOptionsWidget : ::testing::Test {

    QString toleranceText() const {
        // The label is found by the start of its text. If none matches, the empty result makes the
        // caller's comparison fail.
        for (QLabel* l : view.findChildren<QLabel*>()) {
            if (l->text().startsWith(QStringLiteral("Tolerance"))) {
                return l->text();
            }
        }
        return {};
    }

    // Made before the view, which needs it.
    QApplication& application = test::widgetTestApplication();
    // Declared before the view because the view's callbacks append to it, so it is built first and
    // destroyed last.
    std::vector<std::string> told;
    EraseOptionsView view{{[this](bool on) { told.push_back(on ? "optimize on" : "optimize off"); },
                           [this](int value) { told.push_back(std::to_string(value)); },
                           [this] { told.push_back("reapply"); }}};
};

TEST_F(EraseOptionsWidget, DrawsTheOptionsAndForwardsWhatTheUserChanges) {
    EraseOptions options;
    options.setTolerance(100);
    view.show(options, true);
    EXPECT_FALSE(view.optimizeSwitch()->isChecked());
    EXPECT_EQ(toleranceText(), QStringLiteral("Tolerance (100)"));
    EXPECT_TRUE(told.empty()) << "drawing tells nothing";

    QTest::mouseClick(view.optimizeSwitch(), Qt::LeftButton);
    view.toleranceSlider()->setValue(view.toleranceSlider()->maximum());
    // The reports carry tolerances: the top of the slider gives 140, and asking for 1 gives 44.
    view.toleranceSlider()->setValue(1);
    QTest::mouseClick(view.reapplyButton(), Qt::LeftButton);
    EXPECT_EQ(told, (std::vector<std::string>{"optimize on", "140", "44", "reapply"}));

    const std::vector<QWidget*> order{view.optimizeSwitch(), view.toleranceSlider(),
                                      view.reapplyButton()};
    EXPECT_EQ(view.focusOrder(), order);
}

TEST_F(EraseOptionsWidget, TuningWaitsForBackgroundRemovalAndEverythingForABusyImporter) {
    struct Case {
        bool removeBackground;
        bool enabled;
        bool tuning;
        bool reapply;
    };
    // The second row turns background removal off, which disables tuning but leaves reapply
    // usable. The third shows that the enabled flag wins even with removal on.
    const Case cases[] = {
        {true, true, true, true},
        {false, true, false, true},
        {true, false, false, false},
    };
    for (const Case& c : cases) {
        EraseOptions options;
        options.setRemoveBackground(c.removeBackground);
        view.show(options, c.enabled);
        EXPECT_EQ(view.optimizeSwitch()->isEnabled(), c.tuning);
        EXPECT_EQ(view.toleranceSlider()->isEnabled(), c.tuning);
        EXPECT_EQ(view.reapplyButton()->isEnabled(), c.reapply);
    }
}

} // namespace
} // namespace tiko::ui::settings_view
