/*
 * Sends the companion off the side of the screen and back, by tray action, by the settings
 * window's event and by its own timer. Each test starts from tobble standing still with autonomous
 * behaviour off, so any movement comes from the step-out itself. The stage of the away cycle, the
 * position and the drawn scene are then followed frame by frame in simulated time. Waits have
 * limits a little above the expected duration, so a stuck cycle fails instead of hanging.
 */
#include "runtime_sim.h"

namespace tiko::test {
namespace {

// tobble (128 px, walking 70 px/s) standing still at `x` on the main display.
class StepOut : public ::testing::Test {
protected:
    // `extra` is merged over the standing-still settings and may override them. A failed assertion
    // here leaves only this helper, not the calling test.
    void start(double x, const settings::Json& extra = settings::Json::object()) {
        sim.startStandingAt(x, extra);
        ASSERT_TRUE(sim.rt().settingsReady());
    }
    AwayStage stage() { return sim.rt().stepOut().cycle().stage(); }
    double x() { return sim.rt().movement().getSnapshot().position.x; }

    // Declared before `sim`, which is built from its path and, being destroyed first, is gone
    // before the directory is.
    ScratchDir dir;
    RuntimeSim sim{dir.path()};
};

TEST_F(StepOut, FromTheTrayItWalksToTheNearerEdgeSlipsOutAndComesBackWhenAskedAgain) {
    struct Case {
        double startX;
        EdgeSide side;
        double edgeX;
    };
    // The left edge of the window can be anywhere from 0 to 1920 - 128 = 1792. From 700 the left
    // end is nearer; from 1300 the right one is, 492 px away.
    for (const Case c : {Case{700, EdgeSide::Left, 0}, Case{1300, EdgeSide::Right, 1792}}) {
        SCOPED_TRACE(c.startX);
        ScratchDir scratch;
        RuntimeSim local{scratch.path()};
        local.startStandingAt(c.startX);

        local.emitTray("step-out");
        // It walks to the edge at its own pace (never a jump), then steps onto it.
        double last = local.rt().movement().getSnapshot().position.x;
        double longest = 0;
        std::set<std::string> clips;
        // The condition runs once before each frame, so it doubles as a sampler: `now - last` is
        // the distance covered in a single frame.
        ASSERT_TRUE(local.runUntil(
            [&] {
                const double now = local.rt().movement().getSnapshot().position.x;
                longest = std::max(longest, std::abs(now - last));
                last = now;
                clips.insert(local.rt().player().currentName());
                return local.rt().stepOut().isAway();
            },
            30));
        // 70 * 2.2 / 60 is about 2.6 px, so with the extra pixel a frame may cover at most about
        // 3.6 px; a jump to the edge would be hundreds.
        EXPECT_LE(longest, 70 * 2.2 / 60 + 1);
        EXPECT_EQ(local.rt().stepOut().cycle().side(), c.side);
        // A set counts each name as 0 or 1, so the sum is 2 only when both clips were seen.
        EXPECT_EQ(clips.count("walk") + clips.count("wave"), 2u);
        // Gone: nothing drawn, nothing to click.
        EXPECT_FALSE(local.rt().isAvatarVisible());
        EXPECT_FALSE(local.rt().scene().main.has_value());
        EXPECT_EQ(local.rt().hitbox(), Rect{});
        EXPECT_EQ(local.rt().movement().getSnapshot().position.x, c.edgeX);

        // Asked again it comes back at once through the same side: a peek, then in 18 px.
        local.emitTray("step-out");
        // emitTray() settles events without moving time; this single refresh must be enough to
        // reach the peek.
        local.frame();
        ASSERT_EQ(local.rt().stepOut().cycle().stage(), AwayStage::Peek);
        ASSERT_TRUE(local.rt().scene().main.has_value());
        ASSERT_TRUE(local.rt().scene().main->entrance.has_value());
        EXPECT_EQ(local.rt().scene().main->entrance->tiltDegrees,
                  c.side == EdgeSide::Left ? 10 : -10);
        ASSERT_TRUE(local.runUntil(
            [&] { return local.rt().stepOut().cycle().stage() == AwayStage::Visible; }, 3));
        // Ends 18 px inside the edge it left by: at 18 on the left, at 1792 - 18 = 1774 on the
        // right.
        EXPECT_NEAR(local.rt().movement().getSnapshot().position.x,
                    c.edgeX + (c.side == EdgeSide::Left ? 18 : -18), 0.5);
        EXPECT_EQ(local.rt().player().currentName(), "idle");
        EXPECT_FALSE(local.rt().scene().main->entrance.has_value());
        EXPECT_NE(local.rt().hitbox(), Rect{});
    }
}

TEST_F(StepOut, TheSettingsWindowsButtonStepsOutAndTheAwayTimeBringsItBack) {
    start(900, {{"behavior", {{"awayMinutes", 1}}}});
    ASSERT_TRUE(sim.bus.emit(events::kStepOut, settings::Json(nullptr)).ok());
    sim.settle();
    ASSERT_TRUE(sim.runUntil([&] { return sim.rt().stepOut().isAway(); }, 20))
        << toString(stage()) << " at " << x();
    // Timed from the moment it is gone, not from the request, since the walk of nearly 900 px
    // takes over ten seconds itself.
    const std::int64_t gone = sim.nowMs();
    ASSERT_TRUE(sim.runUntil([&] { return stage() == AwayStage::Peek; }, 70));
    EXPECT_NEAR(static_cast<double>(sim.nowMs() - gone), 60'000, 300);
}

TEST_F(StepOut, NothingStepsOutWhileSpeakingOrInRemindersOnly) {
    start(900);
    sim.rt().enqueueAnnouncement(waveAndSay(sim.clock, "ai:comment", "Hello there", 5));
    ASSERT_TRUE(sim.runUntil([&] { return sim.rt().scene().bubble.has_value(); }, 2));
    sim.emitTray("step-out");
    sim.runFor(1);
    EXPECT_EQ(stage(), AwayStage::Visible);
    // Compared exactly, so even the first step of a walk would fail.
    EXPECT_EQ(x(), 900);

    sim.rt().settingsStore()->update({{"behavior", {{"roamMode", "reminders-only"}}}});
    // Outlasts the 5 s bubble, so the second refusal can only come from the roam mode.
    sim.runFor(6);
    sim.emitTray("step-out");
    sim.runFor(1);
    EXPECT_EQ(stage(), AwayStage::Visible);
}

TEST_F(StepOut, OnTheTimerItLeavesAfterTheVisitTimeButNotWhileHeld) {
    start(900, {{"behavior", {{"stepOutEnabled", true}, {"visitMinutes", 1}, {"awayMinutes", 1}}}});
    // Held by the user when the visit time runs out: it waits until it is let go.
    sim.runFor(59);
    const Point grab = sim.hitboxCentre();
    sim.cursor.at = grab;
    sim.rt().pointerDown(0, grab);
    // Carries the hold past the 60 s mark, to about 62.5 s, while the visit time runs out.
    sim.runFor(3);
    EXPECT_EQ(stage(), AwayStage::Visible);
    sim.rt().pointerUp(grab);
    // It must leave within 2 s of the release, so the expired visit is still in force and no new
    // minute begins.
    ASSERT_TRUE(sim.runUntil([&] { return stage() != AwayStage::Visible; }, 2));
    ASSERT_TRUE(sim.runUntil([&] { return sim.rt().stepOut().isAway(); }, 20));
    // Covers the one minute away plus the peek and the steps back in.
    ASSERT_TRUE(sim.runUntil([&] { return stage() == AwayStage::Visible; }, 65));
}

} // namespace
} // namespace tiko::test
