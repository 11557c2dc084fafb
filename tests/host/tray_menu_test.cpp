/*
 * Checks the fixed list of tray entries, then drives the menu handler with item ids as a click
 * would. Page actions travel from the handler through the emitter into the fixture's callback,
 * which notes them in a list. Showing the companion and opening settings act on a fake window
 * registry, while restart and quit go to a recording process control. Handler and emitter share
 * one logger, so tests can compare exact records as well as effects.
 */
#include "host/tray/tray_menu.h"
#include "support/fake_windows.h"
#include "support/recording_logger.h"
#include "support/recording_process_control.h"

#include <gtest/gtest.h>

using namespace tiko;
using log::Level;
using test::RecordingLogger;

namespace {

TEST(TrayMenuEntries, ListTheMenuTopToBottom) {
    using K = host::TrayMenuEntry::Kind;
    const auto& e = host::trayMenuEntries();
    // Stops the test on a wrong count, because the loop below indexes the real list by the length
    // of the expected one.
    ASSERT_EQ(e.size(), 9u);
    const std::vector<std::tuple<K, std::string, std::string, bool>> expected = {
        {K::CheckItem, "show-companion", "Show Tiko Mer", true},
        {K::Item, "step-out", "Step out / Come back", false},
        {K::CheckItem, "pause-reminders", "Pause reminders", false},
        {K::CheckItem, "pause-ai", "Pause AI comments", false},
        {K::Separator, "", "", false},
        {K::Item, "open-settings", "Settings\xE2\x80\xA6", false},
        {K::Separator, "", "", false},
        {K::Item, "restart-companion", "Restart Tiko Mer", false},
        {K::Item, "quit", "Quit", false},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The tie compares kind, id, label and initial check in one go, in the order of the
        // expected tuple.
        EXPECT_EQ(std::tie(e[i].kind, e[i].id, e[i].label, e[i].initiallyChecked), expected[i])
            << "entry " << i;
    }
}

class TrayHandlerTest : public ::testing::Test {
protected:
    // The callback notes the action before it answers, so an action that fails to deliver is still
    // found in sent. An empty sendError means success; a test sets it to make later deliveries
    // fail with that text.
    TrayHandlerTest()
        : emitter(
              [this](const std::string& a) {
                  sent.push_back(a);
                  return sendError.empty() ? Status{} : Status::failure(sendError);
              },
              logger)
        , handler(windows, emitter, process, logger) {}

    test::FakeWindowRegistry windows;
    RecordingLogger logger;
    std::vector<std::string> sent;
    std::string sendError;
    test::RecordingProcessControl process;
    // Members are built in the order they are declared. The emitter needs the logger, and the
    // handler needs the emitter as well as the windows, process and logger, so these two stay
    // last.
    host::TrayActionEmitter emitter;
    host::TrayMenuHandler handler;
};

TEST_F(TrayHandlerTest, PageActionsAreForwardedAsTheirActionStrings) {
    for (const char* id : {"step-out", "pause-reminders", "pause-reminders", "pause-ai"}) {
        handler.onMenuItem(id);
    }
    // Menu ids and action strings differ: "pause-reminders" goes out as "toggle-reminders", while
    // "step-out" keeps its name. Clicking the same item twice sends the same toggle twice, with no
    // on or off state attached.
    EXPECT_EQ(sent, (std::vector<std::string>{"step-out", "toggle-reminders", "toggle-reminders",
                                              "toggle-ai"}));
    EXPECT_TRUE(process.calls.empty());
}

TEST_F(TrayHandlerTest, ShowCompanionTogglesTheWindowAndSendsOneStateEach) {
    windows.add("companion").visible = true;
    handler.onMenuItem("show-companion");
    handler.onMenuItem("show-companion");
    // The window starts visible, so the first click hides it and the second brings it back; each
    // sends the state just reached.
    EXPECT_EQ(sent, (std::vector<std::string>{"hidden", "shown"}));
}

TEST_F(TrayHandlerTest, TheShowCheckSaysWhetherTheCompanionIsOnScreenNow) {
    EXPECT_FALSE(handler.companionShown()); // no window yet
    auto& companion = windows.add("companion");
    companion.visible = true;
    EXPECT_TRUE(handler.companionShown());
    companion.visible = false; // hidden by the settings window, not through the tray
    EXPECT_FALSE(handler.companionShown());
}

TEST_F(TrayHandlerTest, ShowCompanionWithoutTheWindowOnlyLogs) {
    handler.onMenuItem("show-companion");
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(logger.messages(),
              (std::vector<std::string>{"[WINDOW] Companion window is missing"}));
}

TEST_F(TrayHandlerTest, AnUndeliverableActionIsLoggedWithItsName) {
    sendError = "no listeners";
    handler.onMenuItem("pause-ai");
    // The record names the action that was sent, "toggle-ai", not the clicked id "pause-ai", and
    // carries the emitter's error at its end.
    EXPECT_EQ(logger.records,
              (std::vector<RecordingLogger::Record>{
                  {Level::Error, "tiko_mer_lib::tray",
                   "[APP] Could not deliver tray action \"toggle-ai\": no listeners"}}));
}

TEST_F(TrayHandlerTest, SettingsOpensOneWindowAndLogsAFailure) {
    handler.onMenuItem("open-settings");
    handler.onMenuItem("open-settings");
    EXPECT_EQ(windows.created, 1);
    EXPECT_TRUE(logger.records.empty());

    // A second registry and handler give a settings window that was never created, so creation is
    // tried and fails. The logger is shared with the first handler, which is why it had to be
    // empty up to here.
    test::FakeWindowRegistry broken;
    broken.createError = "out of handles";
    host::TrayMenuHandler h(broken, emitter, process, logger);
    h.onMenuItem("open-settings");
    EXPECT_EQ(logger.records, (std::vector<RecordingLogger::Record>{
                                  {Level::Error, "tiko_mer_lib::tray",
                                   "[WINDOW] Could not open settings: out of handles"}}));
}

TEST_F(TrayHandlerTest, QuitAndRestartLogTheUsersRequestFirst) {
    handler.onMenuItem("restart-companion");
    handler.onMenuItem("quit");
    EXPECT_EQ(process.calls, (std::vector<std::string>{"restart", "quit 0"}));
    EXPECT_EQ(logger.records,
              (std::vector<RecordingLogger::Record>{
                  {Level::Info, "tiko_mer_lib::tray", "[APP] Restarting at the user's request"},
                  {Level::Info, "tiko_mer_lib::tray", "[APP] Quitting at the user's request"}}));
}

TEST_F(TrayHandlerTest, UnknownItemsAndDoubleClicksDoNothingButLog) {
    windows.add("companion").visible = true;
    handler.onMenuItem("make-coffee");
    handler.onIconDoubleClicked();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(windows.created, 0);
    // The companion is present and visible, so a double-click that toggled it would leave a call
    // here.
    EXPECT_TRUE(windows.get("companion")->calls.empty());
    EXPECT_EQ(
        logger.records,
        (std::vector<RecordingLogger::Record>{
            {Level::Warn, "tiko_mer_lib::tray", "[APP] Unhandled tray menu item: make-coffee"},
            {Level::Debug, "tiko_mer_lib::tray", "[APP] Tray icon double-clicked"}}));
}

} // namespace
