/*
 * Opens the settings page and checks the way out of the program that its Advanced section offers.
 * quitRow finds the row by its key, and pressQuit hands the action of the row's only button back
 * to the page, as a click would. Two tests look at the command that arrives at a recording port
 * and at what the page does with a refusal. The last one puts a real command dispatcher behind a
 * second page and follows the press to the process control.
 */
#include "host/commands/host_commands.h"
#include "support/recording_logger.h"
#include "support/recording_process_control.h"
#include "support/settings_page_rig.h"
#include "ui/shared/page/dispatcher_commands.h"

#include <gtest/gtest.h>

namespace tiko::ui::settings_page {
namespace {

// The Advanced section's "Quit Tiko Mer": the row a user without a tray ends the program with.
std::optional<Row> quitRow(SettingsPage& page) {
    // The section has to be selected first, because the blocks searched next are those the page
    // shows.
    page.selectSection(SectionId::Advanced);
    for (const Block& block : page.blocks()) {
        for (const Row& row : block.rows) {
            if (row.key == "advanced.quit") {
                return row;
            }
        }
    }
    return std::nullopt;
}

void pressQuit(SettingsPage& page) {
    const std::optional<Row> row = quitRow(page);
    // A failed ASSERT returns from this helper only; the calling test carries on with nothing
    // pressed.
    ASSERT_TRUE(row.has_value()) << "no Quit row in Advanced";
    ASSERT_EQ(row->buttons.size(), 1u);
    page.press(row->buttons.front().action);
}

class QuitButtonTest : public ::testing::Test, protected test::SettingsPageRig {};

TEST_F(QuitButtonTest, TheAdvancedSectionOffersAWayOutThatAsksTheHostToQuit) {
    ASSERT_TRUE(openPage());
    const std::optional<Row> row = quitRow(page);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->label, "Quit");
    EXPECT_EQ(row->hint,
              "Close the companion and its settings; start it again from your applications menu");
    ASSERT_EQ(row->buttons.size(), 1u);
    EXPECT_EQ(row->buttons.front().text, "Quit Tiko Mer");
    EXPECT_TRUE(row->buttons.front().enabled);

    pressQuit(page);
    ASSERT_EQ(commands.calls.size(), 1u);
    EXPECT_EQ(commands.calls.front().first, "quit_app");
    EXPECT_EQ(commands.calls.front().second, HostCommands::Json::object());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(QuitButtonTest, ARefusedQuitIsLoggedAndThePageGoesOn) {
    // The text given here comes back in the page's log line, behind its "[APP] Could not quit
    // Error:" prefix.
    commands.answer = Result<HostCommands::Json>::failure("quit_app needs the running program");
    ASSERT_TRUE(openPage());
    pressQuit(page);
    EXPECT_TRUE(log.contains("[APP] Could not quit Error: quit_app needs the running program"));
    EXPECT_EQ(page.phase(), SettingsPage::Phase::Ready);
}

// The page's press through the host's own command table ends the program the tray's way.
TEST_F(QuitButtonTest, ThroughTheRealCommandTableThePressEndsTheProgramWithStatusZero) {
    test::RecordingProcessControl process;
    test::RecordingLogger hostLog;
    host::CommandDispatcher dispatcher(mainThread);
    host::HostCommandServices services;
    services.process = &process;
    services.logger = &hostLog;
    host::registerHostCommands(dispatcher, services);
    DispatcherCommands hostCommands(dispatcher);
    // A second page beside the fixture's own: it shares the timers, bus and log, but its commands
    // go to the dispatcher.
    SettingsPage wired(SettingsPagePorts{hostCommands, timers, bus, registration, log});
    auto opened = openIt();
    ASSERT_TRUE(opened.ok()) << opened.error();
    wired.opened(std::move(opened->store), std::move(opened->facts));

    pressQuit(wired);
    // Runs what the press left queued for the main thread, before the process calls and the host's
    // log are compared.
    mainThread.drain();
    EXPECT_EQ(process.calls, std::vector<std::string>{"quit 0"});
    EXPECT_EQ(hostLog.messages(), std::vector<std::string>{"[APP] Quitting at the user's request"});
    EXPECT_FALSE(log.contains("Could not quit"));
}

} // namespace
} // namespace tiko::ui::settings_page
