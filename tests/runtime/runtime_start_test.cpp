/*
 * Starts the companion page on RuntimeSim's fake desktop and checks when it becomes ready, what it
 * falls back to and what it sends out. The fakes and the stored settings are prepared before the
 * start, so that the first display query, window read and avatar load already meet them. After
 * that only runFor and runUntil move time, in 1/60 s frames, which lets a 180 second failure run
 * without real waiting. The checks then compare the runtime's own state with the calls and log
 * lines the fakes recorded.
 */
#include "runtime_sim.h"

namespace tiko::test {
namespace {

TEST(RuntimeStart, SettlesOnTheBottomOfTheWorkAreaAndDrawsOnlyOnceReady) {
    ScratchDir dir;
    RuntimeSim sim(dir.path());
    sim.window.geometry = {{128, 128}, {900, 300}, 1}; // the host left it mid-air
    // The bootstrap is started by hand because sim.start() would also settle, running queued work
    // and due timers, and the state before loading could no longer be observed.
    sim.boot = std::make_unique<CompanionBootstrap>(sim.ports);
    sim.boot->start();
    ASSERT_NE(sim.boot->runtime(), nullptr);
    // Before the saved state is loaded nothing is drawn and nothing can be clicked.
    EXPECT_FALSE(sim.rt().isAvatarVisible());
    EXPECT_EQ(sim.rt().hitbox(), Rect{});
    EXPECT_FALSE(sim.rt().scene().main.has_value());

    sim.runFor(1);
    CompanionRuntime& rt = sim.rt();
    ASSERT_TRUE(rt.settingsReady());
    // Only the height is corrected: x stays 900 while y drops from 300 to 912, the work area's
    // bottom at 1040 minus the 128 px window.
    EXPECT_EQ(rt.movement().getSnapshot().position.x, 900);
    EXPECT_EQ(rt.movement().getSnapshot().position.y, kGroundY);
    ASSERT_FALSE(sim.windowFrame.calls.empty());
    EXPECT_EQ(sim.windowFrame.calls.back().origin.y, kGroundY);
    ASSERT_TRUE(rt.scene().main.has_value());
    EXPECT_FALSE(rt.scene().main->frameUrl.empty());
    EXPECT_EQ(rt.scene().windowSize, (Size{128, 128}));
    EXPECT_GT(rt.hitbox().width, 0);
    // Click-through on from the start; the update check waits (below).
    ASSERT_FALSE(sim.clickThrough.calls.empty());
    // The first recorded call counts here, not the last: it shows the window never began by
    // catching clicks.
    EXPECT_TRUE(sim.clickThrough.calls.front());
    EXPECT_EQ(sim.commands.count("check_for_update"), 0);
}

// The update check stays out of the start: it goes out once, three seconds after the page
// started, and its answer (false when it failed, with a warning) reaches every window.
TEST(RuntimeStart, TheUpdateCheckGoesOutOnceThreeSecondsIn) {
    struct Row {
        const char* name;
        bool fails;
        host::EventBus::Payload told;
    };
    const Row rows[] = {{"newer", false, true}, {"failed", true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScratchDir dir;
        RuntimeSim sim(dir.path());
        // FakeCommands looks in `answers` before it looks at `updateFails`, so the failing row
        // must leave the answer unset or the failure would never be used.
        if (row.fails) {
            sim.commands.updateFails = true;
        } else {
            sim.commands.answers["check_for_update"] = true;
        }
        std::vector<host::EventBus::Payload> told;
        // Subscribed before the start so that an announcement made too early would be collected
        // too and break the exact comparison below.
        sim.bus.subscribe(events::kUpdateAvailable,
                          [&told](const host::EventBus::Payload& p) { told.push_back(p); });
        sim.start();
        ASSERT_NE(sim.boot->runtime(), nullptr);
        // 2.95 s is 177 frames and the next 0.1 s adds six, so the two checks sit at 2950 ms and
        // 3050 ms, on either side of the three second mark.
        sim.runFor(2.95);
        EXPECT_EQ(sim.commands.count("check_for_update"), 0);
        sim.runFor(0.1);
        EXPECT_EQ(sim.commands.count("check_for_update"), 1);
        EXPECT_EQ(told, std::vector<host::EventBus::Payload>{row.told});
        EXPECT_EQ(sim.log.contains("Could not check for updates"), row.fails);
        // Another minute shows that neither a success nor a failure schedules a second check.
        sim.runFor(60);
        EXPECT_EQ(sim.commands.count("check_for_update"), 1);
        EXPECT_EQ(told.size(), 1u);
    }
}

TEST(RuntimeStart, APageClosedBeforeItsUpdateCheckMakesNone) {
    ScratchDir dir;
    RuntimeSim sim(dir.path());
    sim.start();
    sim.runFor(2);
    // Closed at 2 s, then run on to 7 s, well past the moment the check would have gone out. The
    // simulation keeps stepping without a bootstrap, so a timer left behind would still fire and
    // be counted.
    sim.boot.reset();
    sim.runFor(5);
    EXPECT_EQ(sim.commands.count("check_for_update"), 0);
}

// Switched off, the check is never made: nothing goes to the project's site, and no window is
// told anything.
TEST(RuntimeStart, NoUpdateCheckWhileTheUserHasSwitchedItOff) {
    ScratchDir dir;
    RuntimeSim sim(dir.path());
    sim.storeSettings({{"general", {{"checkForUpdates", false}}}});
    int told = 0;
    sim.bus.subscribe(events::kUpdateAvailable,
                      [&told](const host::EventBus::Payload&) { ++told; });
    sim.start();
    sim.runFor(60);
    EXPECT_EQ(sim.commands.count("check_for_update"), 0);
    EXPECT_EQ(told, 0);
}

TEST(RuntimeStart, AnUnchangedFirstFrameSendsNothing) {
    ScratchDir dir;
    RuntimeSim sim(dir.path());
    // The window already stands at ground height, and autonomous behavior is off so that no walk
    // moves it; any recorded frame call would therefore be a redundant one.
    sim.window.geometry = {{128, 128}, {900, kGroundY}, 1};
    sim.storeSettings({{"character", {{"autonomousBehavior", false}}}});
    sim.start();
    sim.runFor(2);
    EXPECT_TRUE(sim.windowFrame.calls.empty());
}

struct StartCase {
    const char* name;
    // Answered with an empty list before the display appears. Waiting for a display does not use
    // up start attempts: twelve empty answers still end with `attempts` at 1.
    int emptyDisplayQueries;
    int windowFailures;
    // Null keeps the stored settings as they are; otherwise the id is both saved as the user's
    // choice and made to fail on loading.
    const char* chosenAvatar;
    bool brokenTobble;
    CompanionBootstrap::State state;
    int attempts;
    double seconds; // simulated time until the outcome
    std::vector<std::string> warnings;
};

class RuntimeStartCases : public ::testing::TestWithParam<StartCase> {};

TEST_P(RuntimeStartCases, RetriesAndFallbacks) {
    const StartCase& c = GetParam();
    ScratchDir dir;
    RuntimeSim sim(dir.path());
    sim.monitors.emptyFor = c.emptyDisplayQueries;
    sim.window.failuresLeft = c.windowFailures;
    sim.avatars.brokenTobble = c.brokenTobble;
    if (c.chosenAvatar) {
        sim.avatars.missing.insert(c.chosenAvatar);
        sim.storeSettings({{"character", {{"characterId", c.chosenAvatar}}}});
    }
    sim.start();
    // The extra second leaves room for a late outcome, which the time check below then reports.
    // The condition is tested before the first frame, so a start that finishes inside start()
    // counts as 0 seconds.
    sim.runUntil([&] { return sim.boot->state() != CompanionBootstrap::State::Loading; },
                 c.seconds + 1);
    EXPECT_EQ(sim.boot->state(), c.state);
    EXPECT_EQ(sim.boot->attempts(), c.attempts);
    // Simulated time begins at zero with the sim; the tolerance absorbs the roughly 17 ms frame
    // steps.
    EXPECT_NEAR(static_cast<double>(sim.nowMs()) / 1000.0, c.seconds, 0.1);
    for (const auto& w : c.warnings) {
        EXPECT_TRUE(sim.log.contains(w)) << w;
    }
    // rt() dereferences the bootstrap's runtime, so it is asked only after a successful start.
    // Every row that gets this far ends on tobble, including the one whose chosen avatar is
    // missing.
    if (c.state == CompanionBootstrap::State::Ready) {
        sim.runFor(1);
        EXPECT_TRUE(sim.rt().settingsReady());
        EXPECT_EQ(sim.rt().manifest().id, "tobble");
    }
}

// The times follow from displays being polled once a second and from the pauses between attempts
// adding up to 3 s. WindowTwice and TobbleBroken show those pauses alone. In NoDisplayEver each
// attempt polls 60 times, which spans 59 s, so three attempts take 177 s and the pauses bring it
// to 180.
INSTANTIATE_TEST_SUITE_P(
    Table, RuntimeStartCases,
    ::testing::Values(StartCase{"DisplaysLate",
                                12,
                                0,
                                nullptr,
                                false,
                                CompanionBootstrap::State::Ready,
                                1,
                                12,
                                {"[APP] Waiting for a display (attempt 1/60)",
                                 "[APP] Waiting for a display (attempt 10/60)"}},
                      StartCase{"WindowTwice",
                                0,
                                2,
                                nullptr,
                                false,
                                CompanionBootstrap::State::Ready,
                                3,
                                3,
                                {"[APP] Startup attempt 1 failed; retrying",
                                 "[APP] Startup attempt 2 failed; retrying"}},
                      StartCase{"ChosenMissing",
                                0,
                                0,
                                "user:gone",
                                false,
                                CompanionBootstrap::State::Ready,
                                1,
                                0,
                                {"[APP] Avatar \"user:gone\" could not be loaded",
                                 "[APP] Falling back to \"tobble\""}},
                      StartCase{"TobbleBroken",
                                0,
                                0,
                                nullptr,
                                true,
                                CompanionBootstrap::State::Failed,
                                3,
                                3,
                                {"Error: The default avatar \"tobble\" could not be loaded",
                                 "[APP] Companion failed to start; overlay will stay empty"}},
                      StartCase{"NoDisplayEver",
                                1'000'000,
                                0,
                                nullptr,
                                false,
                                CompanionBootstrap::State::Failed,
                                3,
                                180,
                                {"[APP] Waiting for a display (attempt 60/60)",
                                 "The operating system reported no displays"}}),
    [](const auto& p) { return std::string(p.param.name); });

// Both built-in characters come from the program's own pack: chosen before the start, and
// chosen while the companion runs.
TEST(RuntimeStart, EachBuiltInCharacterIsPutOnWhenChosen) {
    for (const std::string id : {"tobble", "wimble"}) {
        SCOPED_TRACE(id);
        ScratchDir dir;
        RuntimeSim sim(dir.path());
        sim.storeSettings({{"character", {{"characterId", id}}}});
        sim.start();
        sim.runFor(1);
        EXPECT_EQ(sim.rt().loadedAvatarId(), id);
        EXPECT_EQ(sim.rt().manifest().id, id);
    }
    ScratchDir dir;
    RuntimeSim sim(dir.path());
    sim.start();
    sim.runFor(1);
    ASSERT_EQ(sim.rt().loadedAvatarId(), "tobble");
    // Goes through the live settings store instead of storeSettings, so the running page has to
    // notice the change and swap the character itself.
    sim.rt().settingsStore()->update({{"character", {{"characterId", "wimble"}}}});
    sim.runFor(1);
    EXPECT_EQ(sim.rt().loadedAvatarId(), "wimble");
    EXPECT_EQ(sim.rt().manifest().name, "Tiko Wimble");
    // The manifest comes from the real pack, only its pictures are blank, so adding or removing a
    // clip there changes this number.
    EXPECT_EQ(sim.rt().manifest().animations.size(), 36u);
}

TEST(RuntimeStart, TheChosenAvatarStillMissingAtTheFirstSettingsStaysOnTobble) {
    ScratchDir dir;
    RuntimeSim sim(dir.path());
    sim.avatars.missing.insert("user:gone");
    sim.storeSettings({{"character", {{"characterId", "user:gone"}}}});
    sim.start();
    sim.runFor(1);
    // The choice and the avatar on screen are kept apart: the missing id stays chosen while
    // tobble's manifest is in use.
    EXPECT_EQ(sim.rt().chosenAvatarId(), "user:gone");
    EXPECT_EQ(sim.rt().manifest().id, "tobble");
    EXPECT_TRUE(sim.rt().settingsReady());
}

TEST(RuntimeStart, AFallbackCountsAsTheAvatarOnScreenSoNoHandoverIsStartedForIt) {
    ScratchDir dir;
    RuntimeSim sim(dir.path());
    sim.avatars.missing.insert("user:gone");
    sim.storeSettings(
        {{"character", {{"characterId", "user:gone"}, {"autonomousBehavior", false}}}});
    sim.start();
    sim.runFor(1);
    EXPECT_EQ(sim.rt().loadedAvatarId(), "tobble");
    // Neither tobble itself nor the avatar it stands in for needs a handover.
    for (const std::string id : {"tobble", "user:gone"}) {
        // The key includes the id, which keeps the two announcements distinct.
        schedules::Announcement a = waveAndSay(sim.clock, "reminder:" + id, "Hello", 2);
        a.avatarId = id;
        sim.rt().enqueueAnnouncement(a);
        ASSERT_TRUE(sim.runUntil([&] { return sim.rt().scene().bubble.has_value(); }, 1));
        EXPECT_FALSE(sim.rt().handover().active());
        // Lets the two second bubble finish before the next round, otherwise the second
        // announcement could be checked against the first one's bubble.
        sim.runUntil([&] { return !sim.rt().reminders().isPerforming(); }, 5);
    }
    // The log covers the whole run, so it also catches a handover that began and ended between the
    // checks above.
    EXPECT_FALSE(sim.log.contains("Handing the desk over"));
}

TEST(RuntimeStart, TearingDownWhileWaitingForDisplaysAbandonsTheAttempt) {
    ScratchDir dir;
    RuntimeSim sim(dir.path());
    // Far more empty answers than three seconds of polling can use up, so the page is torn down in
    // the middle of its wait.
    sim.monitors.emptyFor = 1'000'000;
    sim.start();
    sim.runFor(3);
    sim.boot.reset();
    const int queries = sim.monitors.queries;
    sim.runFor(5);
    // Five more seconds would have brought about five further queries if the wait had outlived the
    // bootstrap.
    EXPECT_EQ(sim.monitors.queries, queries);
    EXPECT_EQ(sim.timers.pending(), 0u);
}

} // namespace
} // namespace tiko::test
