#include "runtime_sim.h"

namespace tiko::test {
namespace {

schedules::Announcement announcement(const Clock& clock) {
    return waveAndSay(clock, "reminder:tea", "Time for tea", 4);
}

// tobble standing still at x = 900 in roam mode "reminders-only": hidden until it has
// something to say.
class EdgeVisit : public ::testing::Test {
protected:
    void start(const settings::Json& extra = settings::Json::object()) {
        settings::Json s = {{"behavior", {{"roamMode", "reminders-only"}}}};
        s.merge_patch(extra);
        sim.startStandingAt(900, s);
        ASSERT_TRUE(sim.rt().settingsReady());
    }
    VisitStage stage() { return sim.rt().edgeVisit().visit().stage(); }
    double x() { return sim.rt().movement().getSnapshot().position.x; }

    ScratchDir dir;
    RuntimeSim sim{dir.path()};
};

TEST_F(EdgeVisit, HiddenUntilAnAnnouncementThenItPeeksInSpeaksFromTheEdgeAndLeaves) {
    start();
    EXPECT_FALSE(sim.rt().isAvatarVisible());
    EXPECT_FALSE(sim.rt().scene().main.has_value());
    EXPECT_EQ(sim.rt().hitbox(), Rect{});
    // Invisible and idle, the loop rests.
    EXPECT_TRUE(sim.tickLoop.resting());

    sim.rt().enqueueAnnouncement(announcement(sim.clock));
    sim.frame();
    ASSERT_EQ(stage(), VisitStage::Peek);
    const EdgeSide side = sim.rt().edgeVisit().visit().side();
    const double edge = side == EdgeSide::Left ? 0 : 1920 - 128;
    const double inward = side == EdgeSide::Left ? 1 : -1;
    EXPECT_EQ(x(), edge);
    ASSERT_TRUE(sim.rt().scene().main.has_value());
    ASSERT_TRUE(sim.rt().scene().main->entrance.has_value());
    EXPECT_EQ(sim.rt().scene().main->entrance->tiltDegrees, 10 * inward);
    // It takes no pointer input on its visit.
    EXPECT_EQ(sim.rt().hitbox(), Rect{});
    EXPECT_FALSE(sim.rt().scene().bubble.has_value());

    ASSERT_TRUE(sim.runUntil([&] { return sim.rt().scene().bubble.has_value(); }, 4));
    EXPECT_EQ(stage(), VisitStage::Present);
    EXPECT_EQ(x(), edge + 18 * inward);
    EXPECT_EQ(sim.rt().scene().bubble->text, "Time for tea");

    ASSERT_TRUE(sim.runUntil([&] { return stage() == VisitStage::Exit; }, 6));
    ASSERT_TRUE(sim.runUntil([&] { return stage() == VisitStage::Hidden; }, 2));
    sim.frame();
    EXPECT_FALSE(sim.rt().isAvatarVisible());
    EXPECT_FALSE(sim.rt().scene().main.has_value());
}

TEST_F(EdgeVisit, AStepOutThatIsAwayPresentsByAVisitToo) {
    start({{"behavior", {{"roamMode", "always"}}}});
    sim.emitTray("step-out");
    ASSERT_TRUE(sim.runUntil([&] { return sim.rt().stepOut().isAway(); }, 20));
    sim.rt().enqueueAnnouncement(announcement(sim.clock));
    ASSERT_TRUE(sim.runUntil([&] { return sim.rt().scene().bubble.has_value(); }, 4));
    EXPECT_EQ(stage(), VisitStage::Present);
    EXPECT_TRUE(sim.rt().stepOut().isAway());
    ASSERT_TRUE(sim.runUntil([&] { return stage() == VisitStage::Hidden; }, 8));
    EXPECT_TRUE(sim.rt().stepOut().isAway());
}

TEST_F(EdgeVisit, SwitchingToRemindersOnlyWhileSpeakingGoesOnFromTheEdge) {
    start({{"behavior", {{"roamMode", "always"}}}});
    sim.rt().enqueueAnnouncement(announcement(sim.clock));
    ASSERT_TRUE(sim.runUntil([&] { return sim.rt().scene().bubble.has_value(); }, 3));
    sim.rt().settingsStore()->update({{"behavior", {{"roamMode", "reminders-only"}}}});
    sim.frame();
    EXPECT_EQ(stage(), VisitStage::Present);
    EXPECT_TRUE(sim.rt().scene().bubble.has_value());
    ASSERT_TRUE(sim.runUntil([&] { return stage() == VisitStage::Hidden; }, 8));
}

TEST_F(EdgeVisit, AnAvatarNamedByTheAnnouncementVisitsAndTheChosenOneIsBackAfterwards) {
    start();
    schedules::Announcement a = announcement(sim.clock);
    a.avatarId = "user:fox";
    sim.rt().enqueueAnnouncement(a);
    ASSERT_TRUE(sim.runUntil([&] { return sim.rt().scene().bubble.has_value(); }, 4));
    EXPECT_EQ(sim.rt().loadedAvatarId(), "user:fox");
    ASSERT_TRUE(sim.runUntil([&] { return stage() == VisitStage::Hidden; }, 8));
    sim.runFor(0.1);
    EXPECT_EQ(sim.rt().loadedAvatarId(), "tobble");
}

} // namespace
} // namespace tiko::test
