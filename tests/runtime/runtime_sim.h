#pragma once

#include "base/clock.h"
#include "host/events/event_bus.h"
#include "host/events/event_names.h"
#include "support/fake_sound_output.h"
#include "support/manual_clock.h"
#include "support/manual_task_runner.h"
#include "support/manual_timers.h"
#include "support/page_log_capture.h"
#include "support/scratch_dir.h"
#include "support/utc_zone.h"
#include "ui/companion/animation/frame_cache.h"
#include "ui/companion/runtime/companion_bootstrap.h"
#include "ui/companion/runtime/pack_avatar_source.h"
#include "ui/companion/runtime/tick_loop.h"
#include "ui/shared/database/companion_database.h"
#include "ui/shared/page/random_source.h"
#include "ui/shared/page/timer_service.h"
#include "ui/shared/settings/event_bus_broadcaster.h"
#include "ui/shared/settings/settings_repository.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace tiko::test {

using namespace tiko::ui;

// Where tobble stands on FakeMonitors' main display: the bottom of its work area minus its 128 px.
inline constexpr double kGroundY = 1040 - 128;

struct FakeMonitors final : MonitorSource {
    std::vector<Monitor> monitors{{std::string("Main"), {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1}};
    int emptyFor = 0; // the first n queries see no monitor at all
    int queries = 0;
    Result<std::vector<Monitor>> availableMonitors() override {
        ++queries;
        if (queries <= emptyFor) {
            return std::vector<Monitor>{};
        }
        return monitors;
    }
    Result<std::optional<Monitor>> primaryMonitor() override {
        if (queries <= emptyFor || monitors.empty()) {
            return std::optional<Monitor>{};
        }
        return std::optional<Monitor>(monitors.front());
    }
};

struct FakeCursor final : CursorSource {
    Point at{1500, 200}; // physical
    bool known = true;
    Result<Point> cursorPosition() override {
        return known ? Result<Point>(at) : Result<Point>::failure("no pointer");
    }
};

struct FakeClickThrough final : ClickThroughTarget {
    std::vector<bool> calls;
    Status setClickThrough(bool passThrough) override {
        calls.push_back(passThrough);
        return {};
    }
};

// Records every geometry change; with `deferred` the host answers only when told.
struct FakeWindowFrame final : WindowFrameTarget {
    struct Call {
        std::optional<Size> size;
        Point origin;
    };
    std::vector<Call> calls;
    bool deferred = false;
    std::deque<Done> pending;
    void setFrame(std::optional<Size> size, Point origin, Done done) override {
        calls.push_back({size, origin});
        if (deferred) {
            pending.push_back(std::move(done));
        } else {
            done({});
        }
    }
    void completeOne() {
        Done done = std::move(pending.front());
        pending.pop_front();
        done({});
    }
};

// The overlay's visibility as the page last set it; empty while nothing was asked.
struct FakeVisibility final : WindowVisibility {
    std::vector<bool> calls;
    Status setVisible(bool visible) override {
        calls.push_back(visible);
        return {};
    }
};

struct FakeWindowReader final : WindowReader {
    WindowGeometry geometry{{128, 128}, {900, 912}, 1};
    int failuresLeft = 0;
    int reads = 0;
    Result<WindowGeometry> readWindow() override {
        ++reads;
        if (failuresLeft > 0) {
            --failuresLeft;
            return Result<WindowGeometry>::failure("window is not ready");
        }
        return geometry;
    }
};

// The display's refresh as the test drives it; a request may ask to wait (a rest).
struct FakeFrames final : FrameRequester {
    std::function<void()> pending;
    double notBefore = 0;
    int requests = 0;
    // The test's time in ms, when it has one; a rest then lasts until `dueMs`.
    const double* nowMs = nullptr;
    double dueMs = 0;
    void requestFrame(std::function<void()> onFrame, double notBeforeSeconds = 0) override {
        ++requests;
        pending = std::move(onFrame);
        notBefore = notBeforeSeconds;
        dueMs = (nowMs ? *nowMs : 0) + notBeforeSeconds * 1000.0;
    }
    void cancelFrame() override { pending = nullptr; }
};

struct FakeCommands final : HostCommands {
    std::vector<std::string> calls;
    std::vector<Json> args;
    std::map<std::string, Json> answers; // by command; others answer false
    bool updateFails = false;
    void invoke(const std::string& name, const Json& arguments, Reply reply) override {
        calls.push_back(name);
        args.push_back(arguments);
        if (const auto it = answers.find(name); it != answers.end()) {
            reply(it->second);
            return;
        }
        if (name == "check_for_update" && updateFails) {
            reply(Result<Json>::failure("offline"));
            return;
        }
        reply(Json(false));
    }
    int count(const std::string& name) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), name));
    }
    // The arguments of the last call by that name; null when there was none.
    Json argsOf(const std::string& name) const {
        for (std::size_t i = calls.size(); i-- > 0;) {
            if (calls[i] == name) {
                return args[i];
            }
        }
        return nullptr;
    }
};

// Every frame decodes to one transparent pixel: the clips are real, the pictures are not.
struct BlankFrames final : FrameReader {
    Result<QImage> read(const std::string&, QSize) override {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(0);
        return image;
    }
};

// The real built-in pack; other ids are scripted: "user:{name}" is tobble renamed, ids in
// `missing` fail, and with `deferred` every answer waits until the test releases it.
struct ScriptedAvatars final : AvatarSource {
    ScriptedAvatars(PageLogSink& sink)
        : loader(host, sink)
        , registry(host, loader, sink)
        , cache(frames, sink)
        , real(registry, loader, cache, sink) {}

    void loadAvatar(const std::string& id, Done done) override {
        requests.push_back(id);
        if (deferred) {
            pending.emplace_back(id, std::move(done));
            return;
        }
        answer(id, done);
    }
    void answer(const std::string& id, const Done& done) {
        if (missing.count(id) != 0 || (brokenTobble && id == "tobble")) {
            done(Result<PreparedAvatar>::failure("pack is damaged"));
            return;
        }
        if (id.rfind("user:", 0) == 0) {
            real.loadAvatar("tobble", [&](Result<PreparedAvatar> r) {
                r.value().id = id;
                r.value().manifest.name = id.substr(5);
                done(std::move(r));
            });
            return;
        }
        real.loadAvatar(id, done);
    }
    // Answers the pending request for `id`.
    void release(const std::string& id) {
        for (auto it = pending.begin(); it != pending.end(); ++it) {
            if (it->first == id) {
                auto entry = std::move(*it);
                pending.erase(it);
                answer(entry.first, entry.second);
                return;
            }
        }
    }

    NoUserAvatarsHost host;
    CharacterLoader loader;
    AvatarRegistry registry;
    BlankFrames frames;
    FrameCache cache;
    PackAvatarSource real;
    std::set<std::string> missing;
    bool brokenTobble = false;
    bool deferred = false;
    std::vector<std::pair<std::string, Done>> pending;
    std::vector<std::string> requests;
};

// An announcement handed straight to the runtime: a wave, then `message` in the bubble for
// `bubbleSeconds`; dropped when not begun within five minutes.
inline schedules::Announcement waveAndSay(const Clock& clock, const std::string& key,
                                          const std::string& message, double bubbleSeconds) {
    schedules::Announcement a;
    a.key = key;
    a.title = key;
    a.message = message;
    a.animation = "wave";
    a.bubbleSeconds = bubbleSeconds;
    a.expiresAt = clock.nowMs() + 300'000;
    return a;
}

// The companion page on a fake desktop (one 1920 x 1080 display, task bar 40 px), stepped at
// 60 Hz on a manual clock and manual timers.
class RuntimeSim {
public:
    static constexpr std::int64_t kEpochMs = 1'700'000'000'000;

    explicit RuntimeSim(const std::filesystem::path& dataDir)
        : database(dataDir, log)
        , avatars(log)
        , tickLoop(frames, clock, log)
        , ports{clock,        clock,       random,      timers,  log,      monitors,   cursor,
                clickThrough, windowFrame, window,      nullptr, tickLoop, commands,   bus,
                avatars,      database,    broadcaster, sound,   zone,     &visibility} {
        frames.nowMs = &elapsedMs;
    }

    ~RuntimeSim() { boot.reset(); }

    // Stores settings before the page starts, as an earlier run would have.
    void storeSettings(const settings::Json& patch) {
        auto repo = repository();
        auto current = repo.loadSettings().value();
        ASSERT_TRUE(repo.saveSettings(settings::applyPatch(current, patch)).ok());
    }
    settings::SettingsRepository repository() {
        return settings::SettingsRepository(database.get().value(), log);
    }

    void start() {
        boot = std::make_unique<CompanionBootstrap>(ports);
        boot->start();
        settle();
    }
    // tobble standing still on the ground at `x`, on its own only when `settings` say so, with
    // its saved state loaded.
    void startStandingAt(double x, const settings::Json& settings = settings::Json::object()) {
        window.geometry = {{128, 128}, {x, kGroundY}, 1};
        settings::Json stored = {{"character", {{"autonomousBehavior", false}}}};
        stored.merge_patch(settings);
        storeSettings(stored);
        start();
        runFor(0.5);
    }
    CompanionRuntime& rt() { return *boot->runtime(); }

    // Runs queued events and due timers without moving time.
    void settle() {
        timers.advanceTo(nowMs());
        tasks.drain();
    }
    std::int64_t nowMs() const { return static_cast<std::int64_t>(std::llround(elapsedMs)); }

    // One 1/60 s display refresh: time moves on, timers and events run, then the frame callback
    // unless the loop rests past this refresh.
    void frame() {
        elapsedMs += 1000.0 / 60.0;
        clock.set(kEpochMs + nowMs());
        settle();
        if (frames.pending && elapsedMs + 0.5 >= frames.dueMs) {
            auto onFrame = std::move(frames.pending);
            frames.pending = nullptr;
            onFrame();
        }
        settle();
        if (boot && boot->runtime()) {
            const std::string& clip = boot->runtime()->player().currentName();
            if (clips.empty() || clips.back().first != clip) {
                clips.emplace_back(clip, nowMs());
            }
        }
    }
    void runFor(double seconds) {
        const double end = elapsedMs + seconds * 1000.0;
        while (elapsedMs + 1e-6 < end) {
            frame();
        }
    }
    template <typename Pred>
    bool runUntil(Pred pred, double maxSeconds) {
        const double end = elapsedMs + maxSeconds * 1000.0;
        while (elapsedMs < end) {
            if (pred()) {
                return true;
            }
            frame();
        }
        return pred();
    }
    void emitTray(const std::string& action) {
        ASSERT_TRUE(bus.emit(events::kTray, settings::Json(action)).ok());
        settle();
    }
    // The first time `clip` came on screen since `fromMs`, or -1.
    std::int64_t clipStart(const std::string& clip, std::int64_t fromMs = 0) const {
        for (const auto& [name, at] : clips) {
            if (name == clip && at >= fromMs) {
                return at;
            }
        }
        return -1;
    }
    std::vector<std::string> clipsSince(std::int64_t fromMs) const {
        std::vector<std::string> names;
        for (const auto& [name, at] : clips) {
            if (at >= fromMs) {
                names.push_back(name);
            }
        }
        return names;
    }
    Point hitboxCentre() {
        const Rect h = rt().hitbox();
        return {h.x + h.width / 2, h.y + h.height / 2};
    }

    PageLogCapture log;
    ManualClock clock{kEpochMs};
    ManualTimers timers;
    SeededRandom random{7};
    ManualTaskRunner tasks;
    host::EventBus bus{tasks};
    settings::EventBusSettingsBroadcaster broadcaster{bus};
    db::SharedDatabase database;
    FakeMonitors monitors;
    FakeCursor cursor;
    FakeClickThrough clickThrough;
    FakeWindowFrame windowFrame;
    FakeWindowReader window;
    FakeVisibility visibility;
    FakeFrames frames;
    FakeCommands commands;
    ScriptedAvatars avatars;
    TickLoop tickLoop;
    FakeSoundOutput sound;
    UtcZone zone;
    RuntimePorts ports;
    std::unique_ptr<CompanionBootstrap> boot;
    double elapsedMs = 0;
    std::vector<std::pair<std::string, std::int64_t>> clips;
};

} // namespace tiko::test
