#include "host/events/event_names.h"
#include "support/settings_page_rig.h"

#include <gtest/gtest.h>

namespace tiko::ui::settings_page {
namespace {

// Two displays; the host has no browser to open a page in.
class SettingsPageTest : public ::testing::Test, protected test::SettingsPageRig {
protected:
    // The added monitor comes second in the list, after the rig's own eDP-1.
    SettingsPageTest() {
        screens.monitors.push_back(
            {std::string("HDMI-1"), {1920, 0, 2560, 1440}, {1920, 0, 2560, 1440}, 1});
        commands.answer = Result<HostCommands::Json>::failure("no browser");
    }
};

TEST_F(SettingsPageTest, OpeningReadsScreensAndAvatarsAndFollowsTheSystem) {
    // Switched on earlier, then removed outside the program.
    {
        // A first session stores the switch as on and is closed before the page is opened again.
        auto opened = openIt();
        ASSERT_TRUE(opened.ok());
        opened->store->update({{"general", {{"startWithComputer", true}}}});
        opened->store->dispose();
    }
    auto opened = openIt();
    ASSERT_TRUE(opened.ok()) << opened.error();
    ASSERT_EQ(opened->facts.displays.size(), 2u);
    EXPECT_EQ(opened->facts.displays[0].id, "eDP-1");
    EXPECT_TRUE(opened->facts.displays[0].primary);
    ASSERT_FALSE(opened->facts.avatars.empty());
    EXPECT_EQ(opened->facts.avatars[0].id, "tobble");

    int redraws = 0;
    auto unsubscribe = page.subscribe([&] { ++redraws; });
    // The page stays in Loading until it is told that the opening worked or failed; gathering the
    // data does not move it on.
    EXPECT_EQ(page.phase(), SettingsPage::Phase::Loading);
    // Store and facts are moved into the page, so the checks on the facts have to come before this
    // line.
    page.opened(std::move(opened->store), std::move(opened->facts));
    EXPECT_EQ(page.phase(), SettingsPage::Phase::Ready);
    // The exact number of redraws is left open; it only matters that listeners hear of the change.
    EXPECT_GT(redraws, 0);
    EXPECT_FALSE(page.settings().general.startWithComputer);
    // The value that was stored as on must be off in the database too, not just on the page.
    EXPECT_FALSE(stored().general.startWithComputer);
    // The callback refers to the local counter, while the page lives on until the fixture goes, so
    // the subscription is ended here.
    unsubscribe();
}

TEST_F(SettingsPageTest, AFailedOpeningShowsTheFailureScreenAndSaysWhy) {
    screens.broken = true;
    auto opened = openIt();
    ASSERT_FALSE(opened.ok());
    page.failed(opened.error());
    EXPECT_EQ(page.phase(), SettingsPage::Phase::Failed);
    EXPECT_EQ(page.loadError(), "no screens");
    EXPECT_TRUE(log.contains("[APP] Settings failed to load Error: no screens"));
}

TEST_F(SettingsPageTest, EveryChangeIsStoredAtOnceAndConfirmedOnce) {
    ASSERT_TRUE(openPage());
    page.change("character.scale", 1.2);
    // Two changes to one key in a row: the later value, 1.3, is the one that must be read back.
    page.change("character.scale", 1.3);
    page.change("display.mode", "specific");
    EXPECT_DOUBLE_EQ(stored().character.scale, 1.3);
    EXPECT_EQ(stored().display.mode, "specific");
    ASSERT_TRUE(page.notice().shown());
    EXPECT_EQ(page.notice().shown()->text, "Saved");

    page.change("general.startWithComputer", true);
    // This setting reaches beyond the database: changing it also has to switch the system
    // registration.
    EXPECT_TRUE(registration.enabled);
    EXPECT_TRUE(stored().general.startWithComputer);
}

TEST_F(SettingsPageTest, AFailedSavePutsTheControlBackAndSaysSo) {
    ASSERT_TRUE(openPage());
    // The trigger aborts each insert into the settings table, so the next save fails inside the
    // database with a known reason.
    ASSERT_TRUE(database.get()
                    .value()
                    ->executeScript("CREATE TRIGGER refuse BEFORE INSERT ON settings "
                                    "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                    .ok());
    page.change("behavior.awayMinutes", 40.0);
    ASSERT_TRUE(page.notice().shown());
    // Only the beginning is compared, as the database may add text of its own after the reason.
    EXPECT_EQ(page.notice().shown()->text.rfind("Could not save: disk full", 0), 0u)
        << page.notice().shown()->text;
    // 10 is the value from before the change; the refused 40 must not stay on the page.
    EXPECT_EQ(page.settings().behavior.awayMinutes, 10);
    page.selectSection(SectionId::Behavior);
    for (const Block& block : page.blocks()) {
        for (const Row& row : block.rows) {
            if (row.key == "behavior.awayMinutes") {
                EXPECT_EQ(row.value, 10);
            }
        }
    }
}

TEST_F(SettingsPageTest, ResetIsConfirmedFirstAndForgetsOnlyTheSettings) {
    ASSERT_TRUE(openPage());
    page.change("advanced.maxFps", 30.0);
    {
        // The position is saved through a second repository on the same database, with a log of
        // its own to keep its lines out of the page's log.
        test::PageLogCapture quiet;
        settings::SettingsRepository(database.get().value(), quiet).savePosition({"eDP-1", 10, 20});
    }
    page.selectSection(SectionId::Advanced);
    page.press(RowAction::BeginReset);
    EXPECT_TRUE(page.facts().confirmingReset);
    page.selectSection(SectionId::General); // leaving the section drops the question
    EXPECT_FALSE(page.facts().confirmingReset);
    page.selectSection(SectionId::Advanced);
    page.press(RowAction::BeginReset);
    page.press(RowAction::CancelReset);
    // Neither leaving the section nor cancelling may touch the stored settings, so the 30 is still
    // there.
    EXPECT_EQ(stored().advanced.maxFps, 30);
    page.press(RowAction::BeginReset);
    page.press(RowAction::ConfirmReset);
    EXPECT_FALSE(page.facts().confirmingReset);
    EXPECT_EQ(page.settings(), settings::AppSettings{});
    EXPECT_EQ(stored(), settings::AppSettings{});
    test::PageLogCapture quiet;
    // After the reset loadPosition succeeds with an empty value, so the saved position is gone
    // along with the settings.
    EXPECT_FALSE(settings::SettingsRepository(database.get().value(), quiet)
                     .loadPosition()
                     .value()
                     .has_value());
}

TEST_F(SettingsPageTest, ButtonsSendTheirEventsAndTheProjectLinkAsksTheHost) {
    ASSERT_TRUE(openPage());
    std::vector<std::string> heard;
    for (const char* event : {events::kStepOut, events::kDuoInviteNow}) {
        // The event name is captured by value because the loop variable ends with each round,
        // while the handler runs later.
        bus.subscribe(event, [&heard, event](const auto&) { heard.emplace_back(event); });
    }
    page.press(RowAction::StepOut);
    page.press(RowAction::InviteDuo);
    // Work queued for the main thread is run before looking at what was heard.
    mainThread.drain();
    EXPECT_EQ(heard, (std::vector<std::string>{events::kStepOut, events::kDuoInviteNow}));

    page.openProjectPage();
    ASSERT_FALSE(commands.calls.empty());
    EXPECT_EQ(commands.calls.back().first, "open_project_page");
    // The host is asked with update set to false, and its refusal goes to the log.
    EXPECT_EQ(commands.calls.back().second.dump(), R"({"update":false})");
    EXPECT_TRUE(log.contains("[APP] Could not open the project page Error: no browser"));
}

} // namespace
} // namespace tiko::ui::settings_page
