#include "base/clock.h"
#include "host/events/event_bus.h"
#include "host/events/event_names.h"
#include "support/fake_launch_at_login.h"
#include "support/manual_task_runner.h"
#include "support/manual_timers.h"
#include "support/page_log_capture.h"
#include "support/scratch_dir.h"
#include "ui/settings/page/page_opening.h"
#include "ui/settings/page/settings_page.h"
#include "ui/shared/characters/character_loader.h"
#include "ui/shared/settings/event_bus_broadcaster.h"
#include "ui/shared/settings/settings_repository.h"

#include <gtest/gtest.h>

namespace tiko::ui::settings_page {
namespace {

struct TwoScreens final : MonitorSource {
    bool broken = false;
    Result<std::vector<Monitor>> availableMonitors() override {
        if (broken) {
            return Result<std::vector<Monitor>>::failure("no screens");
        }
        return std::vector<Monitor>{
            {std::string("eDP-1"), {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1},
            {std::string("HDMI-1"), {1920, 0, 2560, 1440}, {1920, 0, 2560, 1440}, 1}};
    }
    Result<std::optional<Monitor>> primaryMonitor() override {
        return std::optional<Monitor>(availableMonitors()->front());
    }
};

struct RecordingCommands final : HostCommands {
    std::vector<std::pair<std::string, Json>> calls;
    void invoke(const std::string& name, const Json& args, Reply reply) override {
        calls.emplace_back(name, args);
        reply(Result<Json>::failure("no browser"));
    }
};

class SettingsPageTest : public ::testing::Test {
protected:
    test::ScratchDir dir;
    test::PageLogCapture log;
    test::ManualTaskRunner mainThread;
    host::EventBus bus{mainThread};
    settings::EventBusSettingsBroadcaster broadcaster{bus};
    db::SharedDatabase database{dir.path(), log};
    ManualTimers timers;
    ManualClock clock{1'800'000'000'000};
    TwoScreens screens;
    NoUserAvatarsHost avatarHost;
    CharacterLoader loader{avatarHost, log};
    AvatarRegistry registry{avatarHost, loader, log};
    RecordingCommands commands;
    test::FakeLaunchAtLogin registration;
    SettingsPage page{SettingsPagePorts{commands, timers, bus, registration, log}};

    Result<OpenedPage> openIt() {
        return openSettingsPage({database, broadcaster, log, screens, registry, clock, {}});
    }

    void openPage() {
        auto opened = openIt();
        ASSERT_TRUE(opened.ok()) << opened.error();
        page.opened(std::move(opened->store), std::move(opened->facts));
    }

    settings::AppSettings stored() {
        test::PageLogCapture quiet;
        return settings::SettingsRepository(database.get().value(), quiet).loadSettings().value();
    }
};

TEST_F(SettingsPageTest, OpeningSeedsRemindersReadsScreensAndAvatarsAndFollowsTheSystem) {
    // Switched on earlier, then removed outside the program.
    {
        auto opened = openIt();
        ASSERT_TRUE(opened.ok());
        opened->store->update({{"general", {{"startWithComputer", true}}}});
        opened->store->dispose();
    }
    auto opened = openIt();
    ASSERT_TRUE(opened.ok()) << opened.error();
    EXPECT_EQ(opened->reminders.size(), 4u);
    ASSERT_EQ(opened->facts.displays.size(), 2u);
    EXPECT_EQ(opened->facts.displays[0].id, "eDP-1");
    EXPECT_TRUE(opened->facts.displays[0].primary);
    ASSERT_FALSE(opened->facts.avatars.empty());
    EXPECT_EQ(opened->facts.avatars[0].id, "tobble");

    int redraws = 0;
    auto unsubscribe = page.subscribe([&] { ++redraws; });
    EXPECT_EQ(page.phase(), SettingsPage::Phase::Loading);
    page.opened(std::move(opened->store), std::move(opened->facts));
    EXPECT_EQ(page.phase(), SettingsPage::Phase::Ready);
    EXPECT_GT(redraws, 0);
    EXPECT_FALSE(page.settings().general.startWithComputer);
    EXPECT_FALSE(stored().general.startWithComputer);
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
    openPage();
    page.change("character.scale", 1.2);
    page.change("character.scale", 1.3);
    page.change("display.mode", "specific");
    EXPECT_DOUBLE_EQ(stored().character.scale, 1.3);
    EXPECT_EQ(stored().display.mode, "specific");
    ASSERT_TRUE(page.notice().shown());
    EXPECT_EQ(page.notice().shown()->text, "Saved");

    page.change("general.startWithComputer", true);
    EXPECT_TRUE(registration.enabled);
    EXPECT_TRUE(stored().general.startWithComputer);
}

TEST_F(SettingsPageTest, AFailedSavePutsTheControlBackAndSaysSo) {
    openPage();
    ASSERT_TRUE(database.get()
                    .value()
                    ->executeScript("CREATE TRIGGER refuse BEFORE INSERT ON settings "
                                    "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                    .ok());
    page.change("behavior.awayMinutes", 40.0);
    ASSERT_TRUE(page.notice().shown());
    EXPECT_EQ(page.notice().shown()->text.rfind("Could not save: disk full", 0), 0u)
        << page.notice().shown()->text;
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
    openPage();
    page.change("advanced.maxFps", 30.0);
    {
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
    EXPECT_EQ(stored().advanced.maxFps, 30);
    page.press(RowAction::BeginReset);
    page.press(RowAction::ConfirmReset);
    EXPECT_FALSE(page.facts().confirmingReset);
    EXPECT_EQ(page.settings(), settings::AppSettings{});
    EXPECT_EQ(stored(), settings::AppSettings{});
    test::PageLogCapture quiet;
    EXPECT_FALSE(settings::SettingsRepository(database.get().value(), quiet)
                     .loadPosition()
                     .value()
                     .has_value());
}

TEST_F(SettingsPageTest, ButtonsSendTheirEventsAndTheProjectLinkAsksTheHost) {
    openPage();
    std::vector<std::string> heard;
    for (const char* event : {events::kStepOut, events::kDuoInviteNow}) {
        bus.subscribe(event, [&heard, event](const auto&) { heard.emplace_back(event); });
    }
    page.press(RowAction::StepOut);
    page.press(RowAction::InviteDuo);
    mainThread.drain();
    EXPECT_EQ(heard, (std::vector<std::string>{events::kStepOut, events::kDuoInviteNow}));

    page.openProjectPage();
    ASSERT_FALSE(commands.calls.empty());
    EXPECT_EQ(commands.calls.back().first, "open_project_page");
    EXPECT_EQ(commands.calls.back().second.dump(), R"({"update":false})");
    EXPECT_TRUE(log.contains("[APP] Could not open the project page Error: no browser"));
}

} // namespace
} // namespace tiko::ui::settings_page
