// Every host command the pages call, sent by the page's own code with arguments it builds from
// real settings, through the real dispatcher and command bodies. A refused argument is a broken
// seam however the page copes with it, so the test fails on it even where the page would only
// log the failure.

#include "contract_rig.h"
#include "support/avatar_fixtures.h"
#include "support/fake_launch_at_login.h"
#include "ui/companion/activity/command_activity_host.h"
#include "ui/companion/runtime/fullscreen_guard.h"
#include "ui/companion/runtime/runtime_wire.h"
#include "ui/settings/page/launch_at_login_switch.h"
#include "ui/settings/page/settings_page.h"
#include "ui/shared/characters/avatar_registry.h"
#include "ui/shared/characters/command_avatar_host.h"
#include "ui/shared/page/page_surface.h"
#include "ui/shared/update/project_page.h"
#include "ui/shared/update/update_notice.h"

#include <algorithm>
#include <functional>
#include <set>

namespace tiko::test {
namespace {

using ui::pageCommand;

// One way of making the page send a command, with what it must have shown for it.
struct ContractCase {
    const char* command;
    std::function<void(ContractRig&)> run;
};

// The AI section opened on the default settings: key status, catalogue and today's usage.
void openAiSection(ContractRig& r) {
    r.panel().sectionOpened();
    r.settle();
    EXPECT_FALSE(r.panel().state().keyStatus.hasKey);
    EXPECT_FALSE(r.panel().state().catalogue.scanning);
}

void saveAndClearKey(ContractRig& r) {
    openAiSection(r);
    r.panel().setProvider(ui::settings_ai::AiProvider::Groq);
    r.panel().setKeyText("  gsk-contract-7890 ");
    r.panel().saveKey();
    r.settle();
    EXPECT_TRUE(r.panel().state().keyStatus.hasKey);
    EXPECT_EQ(r.panel().state().keyStatus.maskedTail, "••••7890");
    r.panel().clearKey();
    r.settle();
    EXPECT_FALSE(r.panel().state().keyStatus.hasKey);
}

// "Test connection" on the defaults (a hosted provider without a key) and then on a local
// server the user typed in, with the token budget the slider gives.
void testConnection(ContractRig& r) {
    openAiSection(r);
    r.panel().testConnection();
    r.settle();
    EXPECT_EQ(r.panel().state().status.text, "[missing_key] No API key is saved for this provider");

    r.chooseLoopbackProvider();
    r.panel().testConnection();
    r.settle();
    const auto& status = r.panel().state().status;
    EXPECT_EQ(status.tone, ui::settings_ai::StatusTone::Ok) << status.text;
    EXPECT_EQ(status.text.rfind("Connected in ", 0), 0u) << status.text;
    EXPECT_NE(status.text.find("· loop-1 [sad] — \"Hello from the loopback!\""), std::string::npos)
        << status.text;
    ASSERT_FALSE(r.provider.requests().empty());
    EXPECT_EQ(Json::parse(r.provider.requests().back().body)["max_tokens"], 1024);
}

// The companion's watcher as the settings window's live test drives it: the window in front,
// then a comment written from the settings the user chose, and today's count at its start.
void companionComment(ContractRig& r) {
    r.chooseLoopbackProvider();
    ui::CommandActivityHost host(r.commands);
    ui::watcher_rig::FakeActivityPorts ports(r.clock);
    ports.activity = {"Tobble", r.store->current().ai, {"idle", "happy", "wave"}};
    ui::ActivityWatcher watcher(ports, host, r.timers, r.clock, r.zone, r.log);
    watcher.start();
    r.settle();
    std::optional<ui::AiTestOutcome> outcome;
    watcher.triggerManualTest([&outcome](const ui::AiTestOutcome& o) { outcome = o; });
    r.settle();
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->ok) << outcome->error;
    EXPECT_EQ(outcome->message, "Hello from the loopback!");
    watcher.stop();
}

void fullscreenGuard(ContractRig& r) {
    ui::PageLogger log("DISPLAY", r.log);
    ui::FullscreenGuard guard(r.commands, r.timers, log, [] {});
    guard.setWatching(true);
    r.settle();
    guard.setWatching(false);
}

void notifyHiddenAlarm(ContractRig& r) {
    schedules::Announcement alarm;
    alarm.title = "Tea";
    alarm.message = "The kettle is on";
    r.commands.invoke(pageCommand("show_notification"), ui::runtime_wire::notificationArgs(alarm),
                      [](Result<Json>) {});
    r.settle();
    EXPECT_EQ(r.notifications, (std::vector<std::string>{"Tea / The kettle is on"}));
}

void rightClickOpensSettings(ContractRig& r) {
    // The companion sends this one without arguments.
    r.commands.invoke(pageCommand("open_settings"), Json::object(), [](Result<Json>) {});
    r.settle();
    EXPECT_EQ(r.settingsOpened, 1);
}

// "Quit Tiko Mer" in Advanced, the way out on a desktop without a tray.
void quitFromSettings(ContractRig& r) {
    FakeLaunchAtLogin registration;
    ui::settings_page::SettingsPage page(
        ui::settings_page::SettingsPagePorts{r.commands, r.timers, r.bus, registration, r.log});
    page.press(ui::settings_page::RowAction::Quit);
    r.settle();
    EXPECT_EQ(r.process.calls, std::vector<std::string>{"quit 0"});
}

void updateNotice(ContractRig& r) {
    ui::UpdateNotice notice(r.commands, r.bus, r.focus, r.log);
    notice.open();
    r.settle();
    EXPECT_TRUE(notice.available());
    notice.close();
}

void projectPage(ContractRig& r) {
    // Opening a browser is the desktop's business; the command only has to take the argument.
    ui::PageLogger log("APP", r.log);
    ui::Lifetime alive;
    ui::openProjectPage(r.commands, log, true, alive.guard());
    r.settle();
}

void launchAtLogin(ContractRig& r) {
    ui::settings_page::CommandLaunchAtLogin facility(r.commands);
    ui::settings_page::LaunchAtLoginSwitch toggle(facility, r.log);
    std::vector<bool> settled;
    const auto record = [&settled](bool on) { settled.push_back(on); };
    toggle.read(record);
    toggle.change(true, record);
    r.settle();
    EXPECT_TRUE(std::filesystem::exists(r.autostart.entryPath()));
    toggle.change(false, record);
    r.settle();
    EXPECT_EQ(settled, (std::vector<bool>{false, true, false}));
}

// A still avatar and a pose pack installed, listed and removed by the page's registry.
void avatarRoundTrip(ContractRig& r) {
    ui::CommandAvatarHost host(r.commands, [&r](const std::function<bool()>& answered) {
        while (!answered() && r.mainThread.runOne()) {
        }
    });
    ui::CharacterLoader loader(host, r.log);
    ui::AvatarRegistry registry(host, loader, r.log);
    const std::string folder = registry.newDirectoryName("Robo Cat", 0);
    const auto id = registry.saveStillAvatar(folder, "Robo Cat", {{"idle", "png", "aWRsZQ=="}});
    ASSERT_TRUE(id.ok()) << id.error();
    std::vector<ui::AvatarImage> frames;
    for (const auto* pose :
         {"sit", "stretch", "yawn", "laugh", "cry", "angry", "shy", "thinking"}) {
        for (int n = 1; n <= 4; ++n) {
            frames.push_back({std::string(pose) + "-0" + std::to_string(n), "png", "eA=="});
        }
    }
    const auto allCells = [](const std::string&, int) { return true; };
    ASSERT_TRUE(registry.savePosePack(*id, "everyday", allCells, 64, 64, frames).ok());
    EXPECT_EQ(registry.listInstalledPosePacks().size(), 1u);
    ASSERT_TRUE(registry.deletePosePack(*id, "everyday").ok());
    ASSERT_TRUE(registry.deleteUserAvatar(*id).ok());
}

// One row per listed command: adding a command to the list takes one row here.
const std::vector<ContractCase>& contractCases() {
    static const std::vector<ContractCase> cases = {
        {"open_settings", rightClickOpensSettings},
        {"quit_app", quitFromSettings},
        {"show_notification", notifyHiddenAlarm},
        {"open_project_page", projectPage},
        {"check_for_update", updateNotice},
        {"launch_at_login_is_enabled", launchAtLogin},
        {"launch_at_login_enable", launchAtLogin},
        {"launch_at_login_disable", launchAtLogin},
        {"get_ai_key_status", openAiSection},
        {"save_ai_api_key", saveAndClearKey},
        {"clear_ai_key", saveAndClearKey},
        {"test_ai_connection", testConnection},
        {"generate_activity_comment", companionComment},
        {"get_ai_daily_usage", openAiSection},
        {"get_active_window", companionComment},
        {"get_fullscreen_display", fullscreenGuard},
        {"get_activity_apps", openAiSection},
        {"list_user_avatars", avatarRoundTrip},
        {"list_user_avatar_folders", avatarRoundTrip},
        {"save_user_avatar", avatarRoundTrip},
        {"delete_user_avatar", avatarRoundTrip},
        {"list_avatar_poses", avatarRoundTrip},
        {"save_avatar_poses", avatarRoundTrip},
        {"delete_avatar_poses", avatarRoundTrip},
    };
    return cases;
}

// Failures name the row, not its bytes.
void PrintTo(const ContractCase& row, std::ostream* out) {
    *out << row.command;
}

class PageCommandContract : public ::testing::TestWithParam<ContractCase> {};

TEST_P(PageCommandContract, TheHostTakesWhatThePageSends) {
    ContractRig rig;
    GetParam().run(rig);
    rig.settle();
    const auto calls = rig.commands.callsOf(GetParam().command);
    ASSERT_FALSE(calls.empty()) << "the page never sent " << GetParam().command;
    for (const auto& call : calls) {
        ASSERT_TRUE(call.answer) << call.name << " was never answered";
        if (!call.answer->ok()) {
            const std::string& error = call.answer->error();
            EXPECT_EQ(error.find("invalid args"), std::string::npos) << call.args.dump();
            EXPECT_EQ(error.find("not found"), std::string::npos) << error;
        }
    }
    rig.expectEveryArgumentTaken();
}

INSTANTIATE_TEST_SUITE_P(EveryPageCommand, PageCommandContract,
                         ::testing::ValuesIn(contractCases()),
                         [](const ::testing::TestParamInfo<ContractCase>& row) {
                             return std::string(row.param.command);
                         });

TEST(PageCommandList, EveryListedCommandHasAContractCaseAndIsOneTheHostKnows) {
    std::set<std::string> covered;
    for (const auto& c : contractCases()) {
        covered.insert(c.command);
    }
    ManualTaskRunner tasks;
    host::CommandDispatcher dispatcher(tasks);
    host::registerAllCommands(dispatcher, host::CommandEnvironment{});
    for (const char* command : ui::kPageCommands) {
        EXPECT_TRUE(covered.count(command)) << command << " has no contract case";
        EXPECT_TRUE(dispatcher.has(command)) << command << " is not a host command";
    }
    EXPECT_EQ(covered.size(), ui::kPageCommands.size()) << "a case for a command no page calls";
}

} // namespace
} // namespace tiko::test
