#pragma once

#include "activity/watcher_rig.h"
#include "host/ai/keys/linux_secret_protector.h"
#include "host/commands/all_commands.h"
#include "host/platform/linux/xdg_autostart.h"
#include "loopback_server.h"
#include "support/fake_window_focus.h"
#include "support/manual_clock.h"
#include "support/manual_timers.h"
#include "support/page_database_rig.h"
#include "support/recording_logger.h"
#include "support/recording_process_control.h"
#include "support/utc_zone.h"
#include "ui/settings/ai/ai_panel_model.h"
#include "ui/shared/page/dispatcher_commands.h"
#include "ui/shared/page/random_source.h"
#include "ui/shared/settings/settings_store.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tiko::test {

using Json = nlohmann::ordered_json;

// The page's side of the command surface over the real dispatcher, remembering every call and
// its answer so that a test can tell an argument the host refused from any other failure.
class RecordingCommands final : public ui::HostCommands {
public:
    struct Call {
        std::string name;
        Json args;
        std::optional<Result<Json>> answer;
    };

    explicit RecordingCommands(host::CommandDispatcher& dispatcher)
        : real_(dispatcher) {}

    void invoke(const std::string& name, const Json& args, Reply reply) override {
        const std::size_t index = calls.size();
        calls.push_back({name, args, std::nullopt});
        real_.invoke(name, args, [this, index, reply = std::move(reply)](Result<Json> answer) {
            calls[index].answer = answer;
            reply(std::move(answer));
        });
    }

    std::vector<Call> callsOf(const std::string& name) const {
        std::vector<Call> out;
        for (const Call& c : calls) {
            if (c.name == name) {
                out.push_back(c);
            }
        }
        return out;
    }

    std::vector<Call> calls;

private:
    ui::DispatcherCommands real_;
};

// 2024-06-10 09:00 UTC.
inline constexpr std::int64_t kContractNow = 1'718'010'000'000;

// A provider answer that reads as a comment, as an OpenAI-compatible server sends it.
inline testing::CannedResponse providerComment() {
    return {200, R"({"model":"loop-1","choices":[{"message":{"content":
        "{\"mood\":\"sad\",\"message\":\"Hello from the loopback!\"}"}}]})"};
}

// The program's host as far as it runs here: the whole command table over a scratch data
// folder, the key store with its owner-only key file (no Secret Service is asked), the real
// autostart entry under a scratch config folder, and a provider and a version endpoint on
// 127.0.0.1. The window and the desktop notification are OS pieces that need the running
// program: those two services only record that they were asked.
class ContractRig : public PageDatabaseRig {
public:
    ContractRig()
        : protector(dir.path() / "local", false)
        , autostart(dir.path() / "config", "/usr/bin/tiko-mer") {
        provider.respondWith(providerComment());
        versions.respondWith({200, R"({"version":"99.0.0"})"});

        host::CommandEnvironment environment;
        environment.host.openSettings = [this]() -> Result<host::HostWindow*> {
            ++settingsOpened;
            return static_cast<host::HostWindow*>(nullptr);
        };
        environment.host.launchAtLogin = &autostart;
        environment.host.process = &process;
        environment.host.logger = &hostLog;
        environment.host.showNotification = [this](const std::string& title,
                                                   const std::string& message) {
            notifications.push_back(title + " / " + message);
            return Status();
        };
        environment.ai = ai::AiCommandContext{dataDir(), &protector, {}, nullptr};
        environment.ai.network.timeout = std::chrono::seconds(10);
        environment.update.endpointUrl = versions.baseUrl() + "/version.json";
        environment.avatars = avatars::AvatarCommandContext{dataDir(), nullptr};
        host::registerAllCommands(dispatcher, environment);

        auto opened = settings::SettingsStore::open(database, broadcaster, log);
        EXPECT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.error());
        store = std::move(opened).value();
        timers.advanceTo(kContractNow);
    }

    std::filesystem::path dataDir() const { return dir.path() / "com.tiko.mer"; }

    // The AI section of the settings page over the store and the real commands.
    ui::settings_ai::AiPanelModel& panel() {
        if (!panel_) {
            panel_ = std::make_unique<ui::settings_ai::AiPanelModel>(ui::settings_ai::AiPanelPorts{
                *store, nullptr, commands, bus, timers, clock, zone, random, log});
        }
        return *panel_;
    }

    // The settings a user who runs a local OpenAI-compatible server would choose.
    void chooseLoopbackProvider() {
        panel().setProvider(ui::settings_ai::AiProvider::Custom);
        panel().setBaseUrl(provider.baseUrl() + "/v1");
        panel().setModel("loop-model");
        panel().setMaxTokens(1024);
        settle();
    }

    // No call the pages made on the way was refused for its arguments.
    void expectEveryArgumentTaken() const {
        for (const auto& call : commands.calls) {
            if (call.answer && !call.answer->ok()) {
                EXPECT_EQ(call.answer->error().find("invalid args"), std::string::npos)
                    << call.name << " " << call.args.dump() << ": " << call.answer->error();
            }
        }
    }

    // Lets the host's answers and the page's events arrive.
    void settle() { mainThread.drain(); }

    host::CommandDispatcher dispatcher{mainThread};
    RecordingCommands commands{dispatcher};
    ai::LinuxSecretProtector protector;
    platform::xdg::XdgAutostartLaunchAtLogin autostart;
    testing::LoopbackServer provider;
    testing::LoopbackServer versions;
    int settingsOpened = 0;
    // How the program would have ended, and what the host logged on the way.
    RecordingProcessControl process;
    RecordingLogger hostLog;
    std::vector<std::string> notifications;

    std::unique_ptr<settings::SettingsStore> store;
    ui::ManualTimers timers;
    ManualClock clock{kContractNow};
    UtcZone zone;
    ui::SeededRandom random{7};
    FakeWindowFocus focus;

private:
    std::unique_ptr<ui::settings_ai::AiPanelModel> panel_;
};

} // namespace tiko::test
