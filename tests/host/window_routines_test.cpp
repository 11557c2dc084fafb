/*
 * Checks the routines that configure the companion overlay, open the settings window and toggle
 * the companion, using fake windows that record their calls and can be told to fail by operation
 * name. Setup runs as a fixed sequence in which some failures are logged and others end it with an
 * error. Opening settings either creates the window or restores the existing one. Toggling reads
 * the current visibility, changes it, and announces the new state only if the change succeeded.
 */
#include "host/windows/window_routines.h"
#include "support/fake_windows.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

using namespace tiko;
using log::Level;
using test::RecordingLogger;

namespace {

TEST(CompanionOverlaySetup, SetsTheFlagsInOrderThenShowsAndDescribesTheWindow) {
    test::FakeWindowRegistry windows;
    auto& companion = windows.add("companion");
    RecordingLogger logger;
    ASSERT_TRUE(host::companionOverlaySetup(companion, logger));
    // The whole sequence is compared, so order counts: show comes last, and the window does not
    // appear before its flags are set.
    EXPECT_EQ(companion.calls,
              (std::vector<std::string>{"setIcon", "setSkipTaskbar", "setVisibleOnAllWorkspaces",
                                        "setAlwaysOnTop", "show"}));
    ASSERT_EQ(logger.records.size(), 1u);
    EXPECT_EQ(logger.records[0].level, Level::Info);
    // Each queried property is printed as its own Ok or Err, so the failed scale query appears as
    // text in the line and does not make the setup fail.
    EXPECT_EQ(logger.records[0].message,
              "[WINDOW] Companion overlay configured: visible=Ok(true) "
              "pos=Ok(PhysicalPosition { x: 10, y: 20 }) "
              "size=Ok(PhysicalSize { width: 96, height: 96 }) scale=Err(no monitor)");
}

TEST(CompanionOverlaySetup, SkipsTheDescriptionWhenInformationIsNotLogged) {
    test::FakeWindowRegistry windows;
    auto& companion = windows.add("companion");
    // With the threshold at Warn the Info description must leave no record, although the setup
    // itself still succeeds.
    RecordingLogger logger(Level::Warn);
    ASSERT_TRUE(host::companionOverlaySetup(companion, logger));
    EXPECT_TRUE(logger.records.empty());
}

TEST(CompanionOverlaySetup, IconAndShowFailuresAreOnlyLogged) {
    test::FakeWindowRegistry windows;
    auto& companion = windows.add("companion");
    // Maps an operation name to the error text which that operation returns.
    companion.failing = {{"setIcon", "bad icon"}, {"show", "cannot map"}};
    // The Warn threshold keeps the Info description out, so the exact comparison below sees just
    // the two failures.
    RecordingLogger logger(Level::Warn);
    EXPECT_TRUE(host::companionOverlaySetup(companion, logger));
    EXPECT_EQ(logger.records, (std::vector<RecordingLogger::Record>{
                                  {Level::Warn, "tiko_mer_lib::windows",
                                   "[WINDOW] Could not set companion icon: bad icon"},
                                  {Level::Error, "tiko_mer_lib::windows",
                                   "[WINDOW] Could not show the companion: cannot map"}}));
}

TEST(CompanionOverlaySetup, AFlagFailureStopsAtOnceWithThatError) {
    for (const char* op : {"setSkipTaskbar", "setVisibleOnAllWorkspaces", "setAlwaysOnTop"}) {
        // A new registry for each flag keeps the calls and the failure of one pass out of the
        // next.
        test::FakeWindowRegistry windows;
        auto& companion = windows.add("companion");
        companion.failing = {{op, std::string(op) + " refused"}};
        RecordingLogger logger;
        const auto s = host::companionOverlaySetup(companion, logger);
        ASSERT_FALSE(s) << op;
        EXPECT_EQ(s.error(), std::string(op) + " refused");
        // A failing call is still recorded, so finding it last proves that nothing ran after it.
        // With setVisibleOnAllWorkspaces refused, for example, neither setAlwaysOnTop nor show is
        // reached.
        EXPECT_EQ(companion.calls.back(), op);
        EXPECT_FALSE(companion.visible);
    }
}

TEST(SettingsWindowOpener, CreatesOnceThenRestoresAndFocuses) {
    test::FakeWindowRegistry windows;
    RecordingLogger logger;
    auto first = host::openSettingsWindow(windows, logger);
    ASSERT_TRUE(first);
    EXPECT_EQ(windows.created, 1);
    // A newly created window gets its icon and the focus, with no separate show call.
    EXPECT_EQ(windows.get("settings")->calls, (std::vector<std::string>{"setIcon", "setFocus"}));

    auto* settings = windows.get("settings");
    settings->minimized = true;
    settings->visible = false;
    // Drops the calls made during creation, so the comparison below covers the second opening
    // alone.
    settings->calls.clear();
    auto second = host::openSettingsWindow(windows, logger);
    ASSERT_TRUE(second);
    EXPECT_EQ(second.value(), first.value());
    EXPECT_EQ(windows.created, 1);
    // The existing window is brought back before it is focused, and its icon is not set again.
    EXPECT_EQ(settings->calls, (std::vector<std::string>{"unminimize", "show", "setFocus"}));
    EXPECT_FALSE(settings->minimized);
    EXPECT_TRUE(settings->visible);
    EXPECT_TRUE(logger.records.empty());
}

TEST(SettingsWindowOpener, ReturnsACreationErrorAndLogsAnIconFailure) {
    test::FakeWindowRegistry windows;
    RecordingLogger logger;
    windows.createError = "no display";
    auto failed = host::openSettingsWindow(windows, logger);
    ASSERT_FALSE(failed);
    // The creation error goes back to the caller without a log line: the exact comparison further
    // down finds only the icon warning in this same logger.
    EXPECT_EQ(failed.error(), "no display");

    windows.createError.clear();
    // Applies to windows the registry creates from here on. Both operations fail, yet the opener
    // succeeds and only the icon failure is logged; the refused focus stays silent.
    windows.createdWindowFailing = {{"setIcon", "icon missing"}, {"setFocus", "refused"}};
    EXPECT_TRUE(host::openSettingsWindow(windows, logger));
    EXPECT_EQ(logger.records, (std::vector<RecordingLogger::Record>{
                                  {Level::Warn, "tiko_mer_lib::windows",
                                   "[WINDOW] Could not set settings taskbar icon: icon missing"}}));

    // An existing window whose restore and focus fail is still returned, without a log line.
    logger.records.clear();
    test::FakeWindowRegistry other;
    auto& settings = other.add("settings");
    settings.failing = {{"unminimize", "x"}, {"show", "y"}, {"setFocus", "z"}};
    EXPECT_TRUE(host::openSettingsWindow(other, logger));
    EXPECT_TRUE(logger.records.empty());
}

class ToggleTest : public ::testing::Test {
protected:
    // Runs one toggle and collects the announced state, so announced holds one entry per
    // successful change, in order.
    void toggle() {
        host::toggleCompanion(windows, logger,
                              [this](const std::string& s) { announced.push_back(s); });
    }
    test::FakeWindowRegistry windows;
    RecordingLogger logger;
    std::vector<std::string> announced;
};

TEST_F(ToggleTest, HidesThenShowsAndAnnouncesEachChange) {
    auto& companion = windows.add("companion");
    companion.visible = true;
    toggle();
    toggle();
    EXPECT_EQ(announced, (std::vector<std::string>{"hidden", "shown"}));
    EXPECT_TRUE(companion.visible);
    EXPECT_EQ(logger.messages(),
              (std::vector<std::string>{"[WINDOW] Companion hidden", "[WINDOW] Companion shown"}));
}

TEST_F(ToggleTest, AFailedVisibilityQueryShowsTheWindow) {
    auto& companion = windows.add("companion");
    // The window really is visible, so a working query would lead to hide. The failing query is
    // treated as not visible, which makes the toggle end with the companion on screen.
    companion.visible = true;
    companion.failing = {{"isVisible", "query failed"}};
    toggle();
    EXPECT_EQ(announced, (std::vector<std::string>{"shown"}));
    EXPECT_EQ(companion.calls, (std::vector<std::string>{"show"}));
}

TEST_F(ToggleTest, AFailedChangeIsLoggedAndNotAnnounced) {
    auto& companion = windows.add("companion");
    companion.visible = true;
    companion.failing = {{"hide", "denied"}};
    toggle();
    // Listeners must not hear "hidden" when the hide was refused, so the error goes to the log and
    // the announcement is dropped.
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(logger.records, (std::vector<RecordingLogger::Record>{
                                  {Level::Error, "tiko_mer_lib::windows",
                                   "[WINDOW] Could not toggle the companion: denied"}}));
}

TEST_F(ToggleTest, AMissingCompanionIsLoggedAndNothingIsAnnounced) {
    toggle();
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(logger.messages(),
              (std::vector<std::string>{"[WINDOW] Companion window is missing"}));
}

} // namespace
