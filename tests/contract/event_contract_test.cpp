// Every event the pages send or hear, carried on the application's event bus from its real
// sender to its real receiver: what one side writes, the other must read.

#include "contract_rig.h"
#include "host/tray/tray_menu.h"
#include "support/fake_windows.h"
#include "support/recording_logger.h"
#include "ui/companion/activity/command_activity_host.h"
#include "ui/companion/runtime/runtime_wire.h"
#include "ui/companion/runtime/tray_action.h"
#include "ui/settings/ai/companion_test.h"
#include "ui/shared/page/page_surface.h"
#include "ui/shared/schedules/schedule_change.h"
#include "ui/shared/update/update_at_start.h"
#include "ui/shared/update/update_notice.h"

#include <set>

namespace tiko::test {
namespace {

// The settings window's edit reaches the companion's own copy of the settings.
void settingsChanged(ContractRig& r) {
    auto companion = settings::SettingsStore::open(r.database, r.broadcaster, r.log);
    ASSERT_TRUE(companion.ok()) << companion.error();
    r.store->update({{"ai", {{"maxTokens", 2048}, {"provider", "ollama"}}}});
    r.settle();
    EXPECT_EQ(companion.value()->current().ai.maxTokens, 2048);
    EXPECT_EQ(companion.value()->current().ai.provider, "ollama");
}

// Each page passes over its own announcement and reloads for the other's.
void scheduleChanged(ContractRig& r) {
    using schedules::ScheduleWriter;
    std::vector<std::string> heard;
    const auto id = r.bus.subscribe(events::kScheduleChanged, [&heard](const Json& payload) {
        for (const auto writer : {ScheduleWriter::Companion, ScheduleWriter::Settings}) {
            if (!schedules::announcedBy(payload, writer)) {
                heard.push_back(writer == ScheduleWriter::Companion ? "companion reloads"
                                                                    : "settings reloads");
            }
        }
    });
    ASSERT_TRUE(r.bus.emit(events::kScheduleChanged,
                           schedules::scheduleChangePayload(ScheduleWriter::Settings)));
    ASSERT_TRUE(r.bus.emit(events::kScheduleChanged,
                           schedules::scheduleChangePayload(ScheduleWriter::Companion)));
    r.settle();
    r.bus.unsubscribe(id);
    EXPECT_EQ(heard, (std::vector<std::string>{"companion reloads", "settings reloads"}));
}

struct NoProcess final : host::ProcessControl {
    void quit(int) override {}
    void restart() override {}
};

// Every tray item the companion acts on arrives as an action it can read.
void trayActions(ContractRig& r) {
    RecordingLogger logger;
    FakeWindowRegistry windows;
    windows.add("companion").visible = true;
    host::TrayActionEmitter emitter(
        [&r](const std::string& action) { return r.bus.emit(events::kTray, action); }, logger);
    NoProcess process;
    host::TrayMenuHandler handler(windows, emitter, process, logger);
    std::vector<std::optional<ui::TrayAction>> read;
    const auto id = r.bus.subscribe(events::kTray, [&read](const Json& payload) {
        read.push_back(ui::parseTrayAction(payload));
    });
    for (const char* item :
         {"step-out", "pause-reminders", "pause-ai", "show-companion", "show-companion"}) {
        handler.onMenuItem(item);
    }
    r.settle();
    r.bus.unsubscribe(id);
    using A = ui::TrayAction;
    EXPECT_EQ(read, (std::vector<std::optional<A>>{A::StepOut, A::ToggleReminders, A::ToggleAi,
                                                   A::Hidden, A::Shown}));
}

// The companion's check at start tells an open settings window.
void updateAvailable(ContractRig& r) {
    ui::UpdateNotice notice(r.commands, r.bus, r.focus, r.log);
    notice.open();
    r.versions.respondWith({200, R"({"version":"0.0.1"})"});
    r.settle();
    ASSERT_FALSE(notice.available());
    r.versions.respondWith({200, R"({"version":"99.0.0"})"});
    ui::PageLogger log("APP", r.log);
    ui::Lifetime alive;
    ui::announceUpdateAtStart(r.commands, r.bus, log, alive.guard());
    r.settle();
    EXPECT_TRUE(notice.available());
    notice.close();
}

// The settings window's live test: it asks, the companion's watcher writes a comment through
// the real commands, and the settings window reads the companion's answer.
void aiTest(ContractRig& r) {
    r.chooseLoopbackProvider();
    ui::CommandActivityHost host(r.commands);
    ui::watcher_rig::FakeActivityPorts ports(r.clock);
    ports.activity = {"Tobble", r.store->current().ai, {"idle", "happy"}};
    ui::ActivityWatcher watcher(ports, host, r.timers, r.clock, r.zone, r.log);
    const auto id = r.bus.subscribe(events::kAiTest, [&](const Json&) {
        watcher.triggerManualTest([&r](const ui::AiTestOutcome& outcome) {
            (void)r.bus.emit(events::kAiTestResult, ui::runtime_wire::aiTestResultPayload(outcome));
        });
    });
    ui::settings_ai::CompanionTest test(r.bus, r.timers);
    std::optional<ui::settings_ai::StatusLine> shown;
    test.start([&shown](const ui::settings_ai::StatusLine& s) { shown = s; });
    r.settle();
    r.bus.unsubscribe(id);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, "Shown on companion [sad] (loop-1): \"Hello from the loopback!\"");

    // A refusal travels the same way.
    test.start([&shown](const ui::settings_ai::StatusLine& s) { shown = s; });
    (void)r.bus.emit(events::kAiTestResult, ui::runtime_wire::aiTestResultPayload(
                                                ui::AiTestOutcome::failed("Companion is hidden.")));
    r.settle();
    EXPECT_EQ(shown->tone, ui::settings_ai::StatusTone::Error);
    EXPECT_EQ(shown->text, "Companion is hidden.");
}

// Step-out and the duo invitation carry no payload: the companion acts on the name alone, so
// the contract is that both pages take it from the list.
void nameOnly(ContractRig&) {}

struct EventCase {
    const char* event;
    std::function<void(ContractRig&)> run;
};

const std::vector<EventCase>& eventCases() {
    static const std::vector<EventCase> cases = {
        {events::kTray, trayActions},
        {events::kSettingsChanged, settingsChanged},
        {events::kScheduleChanged, scheduleChanged},
        {events::kUpdateAvailable, updateAvailable},
        {events::kStepOut, nameOnly},
        {events::kAiTest, aiTest},
        {events::kAiTestResult, aiTest},
        {events::kDuoInviteNow, nameOnly},
    };
    return cases;
}

// Failures name the row, not its bytes.
void PrintTo(const EventCase& row, std::ostream* out) {
    *out << row.event;
}

class PageEventContract : public ::testing::TestWithParam<EventCase> {};

TEST_P(PageEventContract, TheReceiverReadsWhatTheSenderWrites) {
    ContractRig rig;
    GetParam().run(rig);
    rig.expectEveryArgumentTaken();
}

INSTANTIATE_TEST_SUITE_P(EveryPageEvent, PageEventContract, ::testing::ValuesIn(eventCases()),
                         [](const ::testing::TestParamInfo<EventCase>& row) {
                             std::string name;
                             for (const char c : std::string(row.param.event)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST(PageEventList, EveryListedEventHasAContractCase) {
    std::set<std::string> covered;
    for (const auto& c : eventCases()) {
        covered.insert(c.event);
    }
    for (const char* event : ui::kPageEvents) {
        EXPECT_TRUE(covered.count(event)) << event << " has no contract case";
    }
    EXPECT_EQ(covered.size(), ui::kPageEvents.size());
}

} // namespace
} // namespace tiko::test
