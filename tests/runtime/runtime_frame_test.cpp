/*
 * Runs the companion frame by frame against simulated input, windows, timers and storage, and
 * checks how the frame loop, dragging, saved positions, avatar loading, window frames, visibility
 * and the scene behave. Most tests begin with startStill(), which boots a character that does
 * nothing by itself, so what follows comes from the test's own input. Settings reach the runtime
 * through its store, tray actions through the event bus and pointer input by direct calls. Tests
 * about the start itself store their data first and then call sim.start().
 */
#include "runtime_sim.h"
#include "ui/companion/behavior/user_reactions.h"

namespace tiko::test {
namespace {

// tobble standing at x = 900 on the ground, on its own only when told.
class RuntimeFrames : public ::testing::Test {
protected:
    // The geometry and settings have to be in place before sim.start(), since they decide where
    // the character stands and whether it acts by itself. The half second lets the start finish
    // before a test takes its first readings.
    void startStill() {
        sim.window.geometry = {{128, 128}, {900, kGroundY}, 1};
        sim.storeSettings({{"character", {{"autonomousBehavior", false}}}});
        sim.start();
        sim.runFor(0.5);
        ASSERT_TRUE(sim.rt().settingsReady());
    }
    bool isClickReaction(const std::string& clip) {
        const auto& c = clickCandidates();
        return std::find(c.begin(), c.end(), clip) != c.end();
    }

    ScratchDir dir;
    RuntimeSim sim{dir.path()};
};

TEST_F(RuntimeFrames, StandingStillTheLoopRunsOnlyWhenTheClipTurnsAFrameAndInputWakesIt) {
    startStill();
    sim.runFor(1);
    // Counted as a difference from here, so the frames spent on starting do not weigh on the limit
    // below.
    const int requests = sim.frames.requests;
    int turns = 0;
    int shown = sim.rt().player().getState().frameIndex;
    for (int i = 0; i < 180; ++i) { // 3 s of display refreshes
        sim.frame();
        if (sim.rt().player().getState().frameIndex != shown) {
            shown = sim.rt().player().getState().frameIndex;
            ++turns;
        }
    }
    // The idle clip still turns six frames a second, with a frame loop that ran about as
    // often instead of 180 times.
    EXPECT_NEAR(turns, 18, 1);
    // 3 s at six clip frames a second need about 18 runs; 24 leaves room for a few extra wake-ups
    // but not for a loop running at the display's rate.
    EXPECT_LE(sim.frames.requests - requests, 24);
    EXPECT_TRUE(sim.tickLoop.resting());

    // Picked up in the middle of a rest: the very next refresh runs a frame.
    const Point grab = sim.hitboxCentre();
    sim.cursor.at = grab;
    sim.rt().pointerDown(0, grab);
    // The press itself ends the rest, before a frame has run; otherwise the character would follow
    // the hand only at the next clip turn.
    EXPECT_FALSE(sim.tickLoop.resting());
    const int before = sim.frames.requests;
    sim.frame();
    EXPECT_EQ(sim.frames.requests, before + 1);
    EXPECT_FALSE(sim.tickLoop.resting()); // held: frames at the display's rate
}

TEST_F(RuntimeFrames, DraggedUpAndReleasedItFallsForHalfASecondLandsAndIdlesWithoutAClick) {
    startStill();
    const Point grab = sim.hitboxCentre();
    sim.cursor.at = grab;
    sim.runFor(0.2);
    // The pointer moves after the press by far more than the click slop, so the release below must
    // not count as a click.
    sim.rt().pointerDown(0, grab);
    for (int i = 1; i <= 20; ++i) { // 300 px up over a third of a second
        sim.cursor.at = {grab.x, grab.y - 15 * i};
        sim.rt().pointerMove(sim.cursor.at);
        sim.frame();
    }
    sim.runFor(0.1);
    EXPECT_EQ(sim.rt().movement().getSnapshot().mode, MovementMode::Held);
    // 20 steps of 15 px make 300 px, carried over one to one from the pointer to the character.
    EXPECT_NEAR(sim.rt().movement().getSnapshot().position.y, kGroundY - 300, 0.5);
    EXPECT_EQ(sim.rt().player().currentName(), "dragged");
    // The window followed the pointer.
    EXPECT_NEAR(sim.windowFrame.calls.back().origin.y, kGroundY - 300, 0.5);

    const std::int64_t released = sim.nowMs();
    sim.rt().pointerUp(sim.cursor.at);
    sim.runFor(2.5);
    const std::int64_t fall = sim.clipStart("fall", released);
    const std::int64_t land = sim.clipStart("land", released);
    ASSERT_GE(fall, 0);
    ASSERT_GE(land, 0);
    // Taken from the start of one clip to the start of the next, so it measures the time in the
    // air and not the length of the landing clip.
    EXPECT_NEAR(static_cast<double>(land - fall) / 1000.0, 0.5, 0.05);
    const std::vector<std::string> after = sim.clipsSince(released);
    // Guards the indexing below; a missing clip would otherwise read past the end of the vector.
    ASSERT_GE(after.size(), 3u);
    EXPECT_EQ(after[0], "fall");
    EXPECT_EQ(after[1], "land");
    EXPECT_EQ(after[2], "idle");
    for (const auto& clip : after) {
        EXPECT_FALSE(isClickReaction(clip)) << clip;
    }
    EXPECT_EQ(sim.rt().movement().getSnapshot().position.y, kGroundY);
}

TEST_F(RuntimeFrames, HoveringOneAndAHalfSecondsReactsOnceThenIdles) {
    startStill();
    // Read before the cursor arrives, so the wait for the reaction is measured from the first
    // moment of hovering.
    const std::int64_t from = sim.nowMs();
    sim.cursor.at = sim.hitboxCentre();
    sim.runFor(1.4);
    EXPECT_EQ(sim.clipsSince(from), std::vector<std::string>{});
    // The pointer stays on the character for 9.4 s in all. Exactly two clips, the reaction and
    // then idle, show that staying there does not set off a second reaction.
    sim.runFor(8);
    const std::vector<std::string> clips = sim.clipsSince(from);
    ASSERT_EQ(clips.size(), 2u) << ::testing::PrintToString(clips);
    const auto& hover = gestureCandidates(Gesture::HoverLinger);
    EXPECT_NE(std::find(hover.begin(), hover.end(), clips[0]), hover.end()) << clips[0];
    // The runtime may choose among several clips, so the test looks up the start of whichever one
    // it took.
    EXPECT_GE(sim.clipStart(clips[0], from) - from, 1500);
    EXPECT_EQ(clips[1], "idle");
    // The window captures clicks while the pointer is over the character.
    EXPECT_FALSE(sim.clickThrough.calls.back());
}

TEST_F(RuntimeFrames, APositionIsSavedOnceFourSecondsAfterComingToRestAndRestoredNextTime) {
    startStill();
    // Reads the database each time it is called rather than the runtime's memory, so it shows what
    // a later start would find.
    auto stored = [&] { return sim.repository().loadPosition().value(); };
    EXPECT_FALSE(stored().has_value());
    sim.runFor(4);
    ASSERT_TRUE(stored().has_value()); // the start spot
    const Point grab = sim.hitboxCentre();
    sim.cursor.at = grab;
    sim.rt().pointerDown(0, grab);
    // A level drag of 600 px takes the character from 900 to 300 and leaves it on the ground. No
    // fall follows the release, so the wait for saving starts right away.
    sim.cursor.at = {grab.x - 600, grab.y};
    sim.rt().pointerMove(sim.cursor.at);
    sim.runFor(0.1);
    sim.rt().pointerUp(sim.cursor.at);
    sim.frame();
    ASSERT_EQ(sim.rt().movement().getSnapshot().position.x, 300);
    const std::int64_t rest = sim.nowMs();
    sim.runFor(3.9);
    // At 3.9 s the old spot must still be stored; saving any sooner would fail here, and saving
    // later fails the 40 ms tolerance below.
    EXPECT_EQ(stored()->x, 900);
    sim.runUntil([&] { return stored()->x == 300; }, 1);
    EXPECT_NEAR(static_cast<double>(sim.nowMs() - rest), 4000, 40);
    EXPECT_EQ(stored()->displayId, "Main");
    EXPECT_EQ(stored()->y, kGroundY);
    sim.runFor(10);
    // Nothing is left to be written, so a character at rest does not keep saving.
    EXPECT_EQ(sim.rt().positionStore()->waiting(), std::nullopt);
    // The display watcher, the cursor poll, the reminder check, the full-screen check and the
    // activity poll only.
    EXPECT_EQ(sim.timers.pending(), 5u);

    // Ends the first runtime before the second opens the same directory, so the position can pass
    // between them only through what was stored.
    sim.boot.reset();
    RuntimeSim next(dir.path());
    // The window starts at 1500, away from the saved 300, so the result cannot come from the
    // window's own place.
    next.window.geometry = {{128, 128}, {1500, kGroundY}, 1};
    next.start();
    next.runFor(0.5);
    EXPECT_EQ(next.rt().movement().getSnapshot().position, (Point{300, kGroundY}));
    EXPECT_EQ(next.windowFrame.calls.back().origin.x, 300);
}

TEST_F(RuntimeFrames, ASavedPositionOnAVanishedDisplayKeepsTheStartSpot) {
    sim.window.geometry = {{128, 128}, {1500, kGroundY}, 1};
    auto repo = sim.repository();
    settings::SavedPosition gone;
    // No display of this name exists in the simulation. The saved x of 200 would fit on the main
    // display too, so staying at 1500 shows that the name decides and not the coordinates.
    gone.displayId = "Beamer";
    gone.x = 200;
    gone.y = kGroundY;
    ASSERT_TRUE(repo.savePosition(gone).ok());
    sim.start();
    sim.runFor(0.5);
    EXPECT_TRUE(sim.log.contains("[APP] Saved display \"Beamer\" is gone; staying put"));
    EXPECT_EQ(sim.rt().movement().getSnapshot().position.x, 1500);
}

TEST_F(RuntimeFrames, OnlyTheLaterOfTwoQuickAvatarChangesEndsUpLoaded) {
    startStill();
    // Requests now wait in a list until the test releases them, which lets it answer them in the
    // reverse order.
    sim.avatars.deferred = true;
    settings::SettingsStore& store = *sim.rt().settingsStore();
    store.update({{"character", {{"characterId", "user:first"}}}});
    // Settling after each change lets each one send its own request, giving the two pending ones
    // expected below.
    sim.settle();
    store.update({{"character", {{"characterId", "user:second"}}}});
    sim.settle();
    ASSERT_EQ(sim.avatars.pending.size(), 2u);
    sim.avatars.release("user:second");
    EXPECT_EQ(sim.rt().manifest().name, "second");
    // The older answer arrives last. Without a check against the newest request it would replace
    // the avatar already shown.
    sim.avatars.release("user:first");
    EXPECT_EQ(sim.rt().manifest().name, "second");
    EXPECT_EQ(sim.rt().loadedAvatarId(), "user:second");
    EXPECT_TRUE(
        sim.log.contains("[APP] Discarding avatar \"user:first\"; a newer request superseded it"));
    sim.runFor(0.5);
    EXPECT_EQ(sim.rt().manifest().name, "second");
}

TEST_F(RuntimeFrames, WindowFramesWaitForTheOneInFlightAndOnlyTheNewestFollows) {
    startStill();
    // Calls now stay in flight until completeOne(), like a window system that is slow to answer.
    sim.windowFrame.deferred = true;
    const std::size_t before = sim.windowFrame.calls.size();
    const Point grab = sim.hitboxCentre();
    sim.rt().pointerDown(0, grab);
    for (int i = 1; i <= 10; ++i) {
        sim.cursor.at = {grab.x + 10 * i, grab.y};
        sim.rt().pointerMove(sim.cursor.at);
        sim.frame();
    }
    ASSERT_EQ(sim.windowFrame.calls.size(), before + 1); // one in flight, the rest waits
    EXPECT_EQ(sim.windowFrame.calls.back().origin.x, 910);
    // The ten moves asked for 910 to 1000 in steps of 10. Only 910 went out; the places from 920
    // to 990 are dropped, as a newer one replaced them while they waited.
    sim.windowFrame.completeOne();
    ASSERT_EQ(sim.windowFrame.calls.size(), before + 2); // straight to the newest
    EXPECT_EQ(sim.windowFrame.calls.back().origin.x, 1000);
    EXPECT_FALSE(sim.windowFrame.calls.back().size.has_value()); // same size: position only
    // Going back to the applied frame while another is in flight is still sent.
    sim.cursor.at = {grab.x + 10, grab.y};
    sim.rt().pointerMove(sim.cursor.at);
    sim.frame();
    sim.windowFrame.completeOne();
    EXPECT_EQ(sim.windowFrame.calls.back().origin.x, 910);
}

TEST_F(RuntimeFrames, HiddenStopsTheLoopAndRecordsItShownResumesWithoutAStall) {
    startStill();
    sim.emitTray("hidden");
    EXPECT_TRUE(sim.tickLoop.paused());
    EXPECT_FALSE(sim.repository().loadSettings().value().general.companionVisible);
    const auto revision = sim.rt().scene().revision;
    const int requests = sim.frames.requests;
    // The pointer is put over the character on purpose: even hovering must neither request frames
    // nor change the scene while hidden.
    sim.cursor.at = sim.hitboxCentre();
    sim.runFor(5);
    EXPECT_EQ(sim.frames.requests, requests);
    EXPECT_EQ(sim.rt().scene().revision, revision);

    sim.emitTray("shown");
    sim.runFor(0.5);
    EXPECT_FALSE(sim.tickLoop.paused());
    EXPECT_GT(sim.frames.requests, requests);
    EXPECT_TRUE(sim.repository().loadSettings().value().general.companionVisible);
    // The 5 s without frames must not be taken for a hang when the loop resumes.
    EXPECT_FALSE(sim.log.contains("stalled"));
}

TEST_F(RuntimeFrames, AStoredHiddenIsTurnedBackToVisibleAtStart) {
    sim.storeSettings({{"general", {{"companionVisible", false}}}});
    sim.start();
    sim.runFor(0.2);
    // The flag lives on in storage, so without this a companion hidden in one session would start
    // the next one invisible.
    EXPECT_TRUE(sim.repository().loadSettings().value().general.companionVisible);
}

TEST_F(RuntimeFrames, TheShowCompanionSwitchHidesTheWindowAndRestsUntilItIsBack) {
    startStill();
    sim.rt().settingsStore()->update({{"general", {{"companionVisible", false}}}});
    sim.settle();
    EXPECT_EQ(sim.visibility.calls, (std::vector<bool>{false}));
    EXPECT_TRUE(sim.tickLoop.paused());
    // The tray's "Show Tiko Mer" then shows it; the switch it stored follows, nothing is hidden
    // twice.
    sim.emitTray("shown");
    EXPECT_FALSE(sim.tickLoop.paused());
    EXPECT_TRUE(sim.rt().settingsStore()->current().general.companionVisible);
    // The tray's message reports a window that is already shown. The stored switch is brought into
    // line with it, but that change must not come back as another call to show the window.
    EXPECT_EQ(sim.visibility.calls, (std::vector<bool>{false}));
    // Two changes without settling in between: both still reach the window, in order, and the last
    // one wins.
    sim.rt().settingsStore()->update({{"general", {{"companionVisible", false}}}});
    sim.rt().settingsStore()->update({{"general", {{"companionVisible", true}}}});
    sim.settle();
    EXPECT_EQ(sim.visibility.calls, (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(sim.tickLoop.paused());
}

TEST_F(RuntimeFrames, LaunchMinimizedStartsHiddenInTheTray) {
    sim.storeSettings({{"general", {{"launchMinimized", true}}}});
    sim.start();
    sim.runFor(0.2);
    EXPECT_EQ(sim.visibility.calls, (std::vector<bool>{false}));
    EXPECT_TRUE(sim.tickLoop.paused());
    // Starting minimized is recorded as hidden, so the stored switch agrees with the window.
    EXPECT_FALSE(sim.repository().loadSettings().value().general.companionVisible);
}

TEST_F(RuntimeFrames, DebugModeMakesThePageLogVerbose) {
    startStill();
    EXPECT_FALSE(sim.log.verbose);
    sim.rt().settingsStore()->update({{"advanced", {{"debugMode", true}}}});
    sim.settle();
    EXPECT_TRUE(sim.log.verbose);
}

TEST_F(RuntimeFrames, TheTrayPausesAiCommentsAndAnUnknownActionOnlyWarns) {
    startStill();
    sim.emitTray("toggle-ai");
    EXPECT_TRUE(sim.rt().activity().isPaused());
    sim.emitTray("toggle-ai");
    EXPECT_FALSE(sim.rt().activity().isPaused());
    // A number in place of an action name: the handler must cope with a payload of the wrong type
    // and leave the loop running.
    ASSERT_TRUE(sim.bus.emit(events::kTray, settings::Json(42)).ok());
    sim.settle();
    EXPECT_TRUE(sim.log.contains("[APP] Unknown tray action received 42"));
    EXPECT_FALSE(sim.tickLoop.paused());
}

TEST_F(RuntimeFrames, ARightClickOpensTheSettings) {
    startStill();
    sim.rt().contextMenu(sim.hitboxCentre());
    EXPECT_EQ(sim.commands.count("open_settings"), 1);
}

TEST_F(RuntimeFrames, ScalingAndDebugReachTheScene) {
    startStill();
    sim.rt().settingsStore()->update(
        {{"character", {{"scale", 1.5}}}, {"advanced", {{"debugMode", true}}}});
    sim.runFor(0.5);
    // 128 px times 1.5 gives 192.
    EXPECT_EQ(sim.rt().boundaries().companionSize(), (Size{192, 192}));
    EXPECT_EQ(sim.rt().scene().windowSize, (Size{192, 192}));
    EXPECT_DOUBLE_EQ(sim.rt().scene().main->renderScale, 0.75);
    ASSERT_TRUE(sim.rt().scene().debugHitbox.has_value());
    // The work area ends at 1040, so the larger character stands at 848: it grows upwards and its
    // feet stay on the ground.
    EXPECT_EQ(sim.rt().movement().getSnapshot().position.y, 1040 - 192);
    // Only what takes the pointer is outlined: nothing while it walks off through an edge.
    sim.emitTray("step-out");
    sim.runFor(0.5);
    ASSERT_TRUE(sim.rt().stepOut().isMoving());
    // An empty rectangle means there is nothing to grab or click during the walk, and the outline
    // follows the same rule.
    EXPECT_EQ(sim.rt().hitbox(), Rect{});
    EXPECT_FALSE(sim.rt().scene().debugHitbox.has_value());
}

TEST_F(RuntimeFrames, EdgePosesLeanTheClippedSpriteOverTheEdgeOnlyOnceThere) {
    struct Case {
        double startX;
        double offset;
    };
    // From 300 the nearer edge is the left one and the lean is negative; from 1600 it is the right
    // one and the lean is positive.
    for (const Case c : {Case{300, -0.12}, Case{1600, 0.12}}) {
        SCOPED_TRACE(c.startX);
        ScratchDir scratch;
        // Each case gets its own directory and simulation, so nothing saved or posed in the first
        // can affect the second.
        RuntimeSim local{scratch.path()};
        local.startStandingAt(c.startX);
        ASSERT_TRUE(local.rt().triggerPose("peek"));
        local.frame();
        // Walking to the edge first: drawn as usual.
        EXPECT_FALSE(local.rt().scene().main->entrance.has_value());
        // The pose clip starts only at the edge, so its name marks the arrival; 30 s is the limit
        // for the walk.
        ASSERT_TRUE(
            local.runUntil([&] { return local.rt().player().currentName() == "peek"; }, 30));
        local.frame();
        ASSERT_TRUE(local.rt().scene().main->entrance.has_value());
        EXPECT_EQ(local.rt().scene().main->entrance->offset, c.offset);
        EXPECT_EQ(local.rt().scene().main->entrance->tiltDegrees, 0);
    }
}

} // namespace
} // namespace tiko::test
