/*
 * Puts the AI settings panel under test with its surroundings in the test's hands. The panel's
 * commands land in a fake host that either replies during the call or holds the reply until the
 * test releases it, and its saves are recorded on their way into a real settings store. Time comes
 * from a manual clock and manual timers, and bus events wait until the queue is drained. A test
 * scripts the host first, acts on the model, delivers events or answers, and then reads the view
 * or the store.
 */
#pragma once

#include "base/clock.h"
#include "support/manual_clock.h"
#include "host/events/event_bus.h"
#include "host/events/event_names.h"
#include "support/manual_timers.h"
#include "support/page_database_rig.h"
#include "support/utc_zone.h"
#include "ui/settings/ai/ai_panel_model.h"
#include "ui/shared/page/host_commands.h"
#include "ui/shared/page/random_source.h"
#include "ui/shared/settings/settings_store.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tiko::test {

using namespace tiko::ui::settings_ai;
using Json = nlohmann::ordered_json;

// The host's commands as the section sees them: a command with a scripted answer is answered
// at once; any other waits until the test answers it.
class FakeHost final : public ui::HostCommands {
public:
    using Answer = std::function<Result<Json>(const Json& args)>;

    // The call is recorded before it is answered, so count() and lastArgs() cover scripted and
    // waiting calls alike. A scripted reply runs inside this function, so the caller has its
    // answer before invoke() returns.
    void invoke(const std::string& name, const Json& args, Reply reply) override {
        calls.push_back({name, args});
        if (const auto it = answers.find(name); it != answers.end()) {
            reply(it->second(args));
            return;
        }
        waiting.push_back({name, args, std::move(reply)});
    }

    // Answers the oldest waiting call of that command.
    void answer(const std::string& name, Result<Json> result) {
        const auto it = std::find_if(waiting.begin(), waiting.end(),
                                     [&](const Waiting& w) { return w.name == name; });
        // A failed assertion returns from this helper alone; the test that called it carries on
        // with the failure recorded.
        ASSERT_NE(it, waiting.end()) << "no waiting call of " << name;
        // The entry leaves the queue before the reply runs, because a reply may send another
        // command, and pushing that onto the deque would invalidate the iterator.
        Reply reply = std::move(it->reply);
        waiting.erase(it);
        reply(std::move(result));
    }

    int count(const std::string& name) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const Call& c) { return c.name == name; }));
    }
    // Searches from the newest call backwards and gives JSON null for a command that was not sent.
    Json lastArgs(const std::string& name) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
            if (it->name == name) {
                return it->args;
            }
        }
        return nullptr;
    }

    struct Call {
        std::string name;
        Json args;
    };
    struct Waiting {
        std::string name;
        Json args;
        Reply reply;
    };
    std::map<std::string, Answer> answers;
    std::vector<Call> calls;
    std::deque<Waiting> waiting;
};

inline Result<Json> failure(const std::string& text) {
    return Result<Json>::failure(text);
}

inline FakeHost::Answer always(Json answer) {
    return [answer](const Json&) { return Result<Json>(answer); };
}

// A null tail becomes JSON null, which is how the host reports that there is no masked ending to
// show.
inline Json keyStatus(bool hasKey, const char* tail) {
    return {{"hasKey", hasKey}, {"maskedTail", tail ? Json(tail) : Json(nullptr)}};
}

// The executable name is whatever follows the last backslash, so c:\old\gone.exe gives gone.exe.
// Without a backslash, npos + 1 wraps to 0 and the whole id is used.
inline Json app(const std::string& id, const std::string& name) {
    return {{"id", id}, {"displayName", name}, {"executableName", id.substr(id.rfind('\\') + 1)}};
}

// Two installed programs, as the host lists them.
inline Json twoApps() {
    // Tests index the catalogue by this order, and the two ids have to stay equal to kCodeId and
    // kSpotifyId below.
    return Json::array({app("c:\\program files\\microsoft vs code\\code.exe", "Visual Studio Code"),
                        app("c:\\users\\ana\\appdata\\roaming\\spotify\\spotify.exe", "Spotify")});
}

inline constexpr const char* kCodeId = "c:\\program files\\microsoft vs code\\code.exe";
inline constexpr const char* kSpotifyId = "c:\\users\\ana\\appdata\\roaming\\spotify\\spotify.exe";

// 2024-06-10 09:00 UTC.
inline constexpr std::int64_t kNow = 1'718'010'000'000;

// The AI section over a real settings store in a scratch "companion.db", a host that answers
// what the test scripts, the event bus of the application and timers the test moves on.
class PanelRig : public PageDatabaseRig {
public:
    explicit PanelRig(const Json& initialSettings = Json::object()) {
        host.answers["get_ai_key_status"] = always(keyStatus(false, nullptr));
        host.answers["get_activity_apps"] = always(twoApps());
        // Reads usageCount at the moment of the call, so a test can change the number between two
        // polls.
        host.answers["get_ai_daily_usage"] = [this](const Json& args) {
            return Result<Json>(Json{{"date", args["localDate"]}, {"count", usageCount}});
        };
        auto opened = settings::SettingsStore::open(database, broadcaster, log);
        EXPECT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.error());
        store = std::move(opened).value();
        // Goes into the store before the model exists and is drained at once, so patches holds
        // nothing but the model's own saves.
        if (!initialSettings.empty()) {
            store->update(initialSettings);
            mainThread.drain();
        }
        model = std::make_unique<AiPanelModel>(AiPanelPorts{*store,
                                                            [this](const settings::Json& patch) {
                                                                patches.push_back(patch);
                                                                store->update(patch);
                                                            },
                                                            host, bus, timers, clock, zone, random,
                                                            log});
        model->subscribe([this] { ++redraws; });
    }

    PanelView view() const { return model->view(); }
    const settings::AiSettings& ai() const { return store->current().ai; }

    // Lets queued events through (the store's broadcasts, the companion's answers).
    void deliverEvents() { mainThread.drain(); }

    std::unique_ptr<settings::SettingsStore> store;
    FakeHost host;
    ui::ManualTimers timers;
    ManualClock clock{kNow};
    UtcZone zone;
    ui::SeededRandom random{42};
    std::int64_t usageCount = 0;
    std::vector<Json> patches;
    int redraws = 0;
    // Declared last and so destroyed first, while the store, host and timers it was handed are
    // still alive.
    std::unique_ptr<AiPanelModel> model;
};

} // namespace tiko::test
