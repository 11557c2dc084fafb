#pragma once

#include "base/clock.h"
#include "support/manual_clock.h"
#include "support/fake_launch_at_login.h"
#include "support/manual_timers.h"
#include "support/page_database_rig.h"
#include "ui/settings/page/page_opening.h"
#include "ui/settings/page/settings_page.h"
#include "ui/shared/characters/character_loader.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace tiko::test {

// Displays as the page reads them; `broken` makes the query fail.
struct RigScreens final : ui::MonitorSource {
    bool broken = false;
    std::vector<ui::Monitor> monitors{
        {std::string("eDP-1"), {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1}};
    Result<std::vector<ui::Monitor>> availableMonitors() override {
        if (broken) {
            return Result<std::vector<ui::Monitor>>::failure("no screens");
        }
        return monitors;
    }
    Result<std::optional<ui::Monitor>> primaryMonitor() override {
        auto all = availableMonitors();
        if (!all) {
            return Result<std::optional<ui::Monitor>>::failure(all.error());
        }
        return all->empty() ? std::optional<ui::Monitor>() : std::optional(all->front());
    }
};

// Host commands, recorded; each is answered with `answer`.
struct RecordingCommands final : ui::HostCommands {
    std::vector<std::pair<std::string, Json>> calls;
    Result<Json> answer = Json();
    void invoke(const std::string& name, const Json& args, Reply reply) override {
        calls.emplace_back(name, args);
        reply(answer);
    }
};

// The settings page over a database in a scratch folder, with every port it needs: manual
// timers and clock, one display, the built-in avatars only, and a launch-at-login
// registration that does what it is asked.
struct SettingsPageRig : PageDatabaseRig {
    ui::ManualTimers timers;
    ManualClock clock{1'800'000'000'000};
    RigScreens screens;
    ui::NoUserAvatarsHost avatarHost;
    ui::CharacterLoader loader{avatarHost, log};
    ui::AvatarRegistry registry{avatarHost, loader, log};
    RecordingCommands commands;
    FakeLaunchAtLogin registration;
    ui::settings_page::SettingsPage page{
        ui::settings_page::SettingsPagePorts{commands, timers, bus, registration, log}};

    Result<ui::settings_page::OpenedPage> openIt() {
        return ui::settings_page::openSettingsPage(
            {database, broadcaster, log, screens, registry, {}});
    }

    // Opens the page as the window does once it has read everything.
    ::testing::AssertionResult openPage() {
        auto opened = openIt();
        if (!opened) {
            return ::testing::AssertionFailure() << opened.error();
        }
        page.opened(std::move(opened->store), std::move(opened->facts));
        return ::testing::AssertionSuccess();
    }
};

} // namespace tiko::test
