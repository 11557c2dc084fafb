/*
 * Checks the handover, in which an alarm makes the visible character walk off the screen, lets it
 * or another avatar come in from the edge to present, and then puts the chosen one back where it
 * stood. The stages run from Clearing through Swapping and Peeking to the presentation and back to
 * Idle. Tests queue an alarm, advance simulated time, and compare stages with position, loaded
 * avatar and log. A visitor that does not load must not block the sequence, and a drag must break
 * it off.
 */
#include "runtime_sim.h"

namespace tiko::test {
namespace {

// The entrance from the edge and the alarm priority are added to an ordinary wave-and-say
// announcement. The tests below rely on this combination to start a handover.
schedules::Announcement alarm(const Clock& clock) {
    schedules::Announcement a = waveAndSay(clock, "alarm:wake", "Rise and shine", 3);
    a.entrance = schedules::EntranceKind::FromEdge;
    a.priority = schedules::priority::kAlarm;
    return a;
}

// Debug mode keeps the page's information lines, which tell of handovers.
const settings::Json kVerbose = {{"advanced", {{"debugMode", true}}}};

// tobble (walking 70 px/s) standing still at `x`, free to roam.
class Handover : public ::testing::Test {
protected:
    void start(double x) {
        sim.startStandingAt(x, kVerbose);
        ASSERT_TRUE(sim.rt().settingsReady());
    }
    HandoverStage stage() { return sim.rt().handover().handover().stage(); }
    double x() { return sim.rt().movement().getSnapshot().position.x; }

    ScratchDir dir;
    RuntimeSim sim{dir.path()};
};

TEST_F(Handover, AnAlarmWalksOffTheNearerEdgeComesBackInRingsAndReturnsToWhereItStood) {
    // One start on each half of the display. The inner position is 18 px in from the edge: 18 on
    // the left, 1792 - 18 = 1774 on the right.
    struct Case {
        double startX;
        EdgeSide side;
        double innerX;
    };
    for (const Case c : {Case{300, EdgeSide::Left, 18}, Case{1500, EdgeSide::Right, 1774}}) {
        SCOPED_TRACE(c.startX);
        ScratchDir scratch;
        RuntimeSim local{scratch.path()};
        local.startStandingAt(c.startX, kVerbose);
        local.rt().enqueueAnnouncement(alarm(local.clock));
        local.frame();
        // Kept as a reference, so the waits below read the live stage and not a copy from this
        // moment.
        const AvatarHandover& h = local.rt().handover().handover();
        ASSERT_EQ(h.stage(), HandoverStage::Clearing);
        EXPECT_EQ(h.side(), c.side);
        // Clearing at 2.4 times its walking speed, one sprite width beyond the edge.
        const double off = c.side == EdgeSide::Left ? -128 : 1792 + 128;
        // From 300 to -128 is 428 px at 168 px/s, about 2.55 s. From 1500 to 1920 is 420 px, or
        // 2.5 s.
        const double clearing = std::abs(off - c.startX) / (70 * 2.4);
        ASSERT_TRUE(
            local.runUntil([&] { return h.stage() == HandoverStage::Peeking; }, clearing + 0.5));
        // The 517 ms are what was already on the clock when the walk began. For the left case that
        // gives about 3065 ms, with a few frames of tolerance.
        EXPECT_NEAR(static_cast<double>(local.nowMs()), 500 + 17 + clearing * 1000, 60);
        ASSERT_TRUE(local.runUntil([&] { return local.rt().scene().bubble.has_value(); }, 6));
        EXPECT_NEAR(local.rt().movement().getSnapshot().position.x, c.innerX, 0.5);
        ASSERT_TRUE(local.rt().scene().main->entrance.has_value());
        // The slide in must be complete when the bubble appears, so no entrance offset is left.
        EXPECT_EQ(local.rt().scene().main->entrance->offset, 0);
        ASSERT_TRUE(local.runUntil([&] { return h.stage() == HandoverStage::Idle; }, 30));
        // Compared exactly, not within a tolerance: the character is put back on its remembered
        // spot and does not merely stop near it.
        EXPECT_EQ(local.rt().movement().getSnapshot().position.x, c.startX);
        EXPECT_EQ(local.rt().player().currentName(), "idle");
        EXPECT_FALSE(local.rt().reminders().isPerforming());
        EXPECT_TRUE(local.log.contains("Handing the desk over to \"tobble\""));
        EXPECT_TRUE(local.log.contains("Handover finished"));
    }
}

TEST_F(Handover, AnotherAvatarPresentsAndTheChosenOneComesBack) {
    start(900);
    schedules::Announcement a = alarm(sim.clock);
    a.avatarId = "user:fox";
    sim.rt().enqueueAnnouncement(a);
    // Walking off from 900 alone takes about 6 s, so the limit must cover that as well as the swap
    // and the entrance.
    ASSERT_TRUE(sim.runUntil([&] { return sim.rt().scene().bubble.has_value(); }, 20));
    EXPECT_EQ(sim.rt().loadedAvatarId(), "user:fox");
    EXPECT_EQ(sim.rt().manifest().name, "fox");
    ASSERT_TRUE(sim.runUntil([&] { return stage() == HandoverStage::Idle; }, 40));
    EXPECT_EQ(sim.rt().loadedAvatarId(), "tobble");
    EXPECT_EQ(x(), 900);
}

TEST_F(Handover, AVisitorThatNeverLoadsIsWaitedForSixSecondsThenTheShowGoesOn) {
    start(200);
    // Loading is deferred only after the start, so tobble is already there and just the visitor
    // hangs.
    sim.avatars.deferred = true;
    schedules::Announcement a = alarm(sim.clock);
    a.avatarId = "user:slow";
    sim.rt().enqueueAnnouncement(a);
    ASSERT_TRUE(sim.runUntil([&] { return stage() == HandoverStage::Swapping; }, 10));
    const std::int64_t waiting = sim.nowMs();
    // The limit of 8 s is longer than the expected wait of 6 s, so a wait that is too long is
    // caught by the time comparison and not only by a timeout.
    ASSERT_TRUE(sim.runUntil([&] { return stage() == HandoverStage::Peeking; }, 8));
    EXPECT_NEAR(static_cast<double>(sim.nowMs() - waiting), 6000, 40);
    EXPECT_TRUE(sim.log.contains("Visiting avatar is taking too long; going on without it"));
    // With no visitor to show, the avatar already loaded presents the alarm itself.
    EXPECT_EQ(sim.rt().loadedAvatarId(), "tobble");
    ASSERT_TRUE(sim.runUntil([&] { return sim.rt().scene().bubble.has_value(); }, 6));
}

TEST_F(Handover, ADragAbortsItWhereTheCharacterIsButAClickDoesNot) {
    start(900);
    sim.rt().enqueueAnnouncement(alarm(sim.clock));
    ASSERT_TRUE(sim.runUntil([&] { return stage() == HandoverStage::Clearing; }, 1));
    sim.runFor(0.5);
    // A click: pressed and let go on the spot.
    Point grab = sim.hitboxCentre();
    sim.cursor.at = grab;
    sim.rt().pointerDown(0, grab);
    // A move of 3 px still counts as a click. The later one of 30 px each way counts as a drag.
    sim.rt().pointerMove({grab.x + 3, grab.y});
    sim.rt().pointerUp({grab.x + 3, grab.y});
    sim.frame();
    EXPECT_EQ(stage(), HandoverStage::Clearing);
    EXPECT_TRUE(sim.rt().reminders().isPerforming());

    // The grab point is read again because the character is still walking; the earlier one may no
    // longer lie on it.
    grab = sim.hitboxCentre();
    sim.cursor.at = grab;
    sim.rt().pointerDown(0, grab);
    sim.rt().pointerMove({grab.x + 30, grab.y - 30});
    sim.frame();
    EXPECT_EQ(stage(), HandoverStage::Idle);
    // Aborting ends the performance too, so the alarm does not go on without its handover.
    EXPECT_FALSE(sim.rt().reminders().isPerforming());
    EXPECT_TRUE(sim.log.contains("Handover finished"));
}

} // namespace
} // namespace tiko::test
