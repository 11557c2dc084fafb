/*
 * Checks how a character that is off the screen presents an announcement: it peeks in at a screen
 * edge, speaks there, and goes again. Tests queue an announcement, advance simulated time, and
 * follow the visit from Hidden through Peek, Present and Exit back to Hidden, comparing it with
 * the scene, position and loaded avatar. The same path is entered from reminders-only mode, from a
 * step-out, and by a settings change in the middle of speaking. A table at the end covers which
 * display the visit takes place on.
 */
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
    // The extra settings are merged key by key over the reminders-only default, so a test can
    // override roamMode with "always" and leave other behavior keys alone.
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
    // An absent character has an empty hitbox, so there is nothing on the screen to press.
    EXPECT_EQ(sim.rt().hitbox(), Rect{});
    // Invisible and idle, the loop rests.
    EXPECT_TRUE(sim.tickLoop.resting());

    sim.rt().enqueueAnnouncement(announcement(sim.clock));
    sim.frame();
    ASSERT_EQ(stage(), VisitStage::Peek);
    const EdgeSide side = sim.rt().edgeVisit().visit().side();
    // Positions are the sprite's left side. With a 128 px sprite on a 1920 px display the right
    // edge is therefore x = 1792. The inward sign lets one set of expectations serve both sides,
    // since the test does not fix which side is chosen.
    const double edge = side == EdgeSide::Left ? 0 : 1920 - 128;
    const double inward = side == EdgeSide::Left ? 1 : -1;
    EXPECT_EQ(x(), edge);
    ASSERT_TRUE(sim.rt().scene().main.has_value());
    ASSERT_TRUE(sim.rt().scene().main->entrance.has_value());
    // The tilt leans into the screen: +10 degrees from the left edge, -10 from the right.
    EXPECT_EQ(sim.rt().scene().main->entrance->tiltDegrees, 10 * inward);
    // It takes no pointer input on its visit.
    EXPECT_EQ(sim.rt().hitbox(), Rect{});
    EXPECT_FALSE(sim.rt().scene().bubble.has_value());

    ASSERT_TRUE(sim.runUntil([&] { return sim.rt().scene().bubble.has_value(); }, 4));
    EXPECT_EQ(stage(), VisitStage::Present);
    // By the time it speaks it has come 18 px inward, to x = 18 on the left or 1792 - 18 = 1774 on
    // the right.
    EXPECT_EQ(x(), edge + 18 * inward);
    EXPECT_EQ(sim.rt().scene().bubble->text, "Time for tea");

    // Exit is waited for separately so that a visit jumping straight from Present to Hidden would
    // fail.
    ASSERT_TRUE(sim.runUntil([&] { return stage() == VisitStage::Exit; }, 6));
    ASSERT_TRUE(sim.runUntil([&] { return stage() == VisitStage::Hidden; }, 2));
    sim.frame();
    EXPECT_FALSE(sim.rt().isAvatarVisible());
    EXPECT_FALSE(sim.rt().scene().main.has_value());
}

TEST_F(EdgeVisit, AStepOutThatIsAwayPresentsByAVisitToo) {
    start({{"behavior", {{"roamMode", "always"}}}});
    sim.emitTray("step-out");
    // The step-out must have finished walking off before the announcement is queued; otherwise the
    // character would still be on the screen and need no visit.
    ASSERT_TRUE(sim.runUntil([&] { return sim.rt().stepOut().isAway(); }, 20));
    sim.rt().enqueueAnnouncement(announcement(sim.clock));
    ASSERT_TRUE(sim.runUntil([&] { return sim.rt().scene().bubble.has_value(); }, 4));
    EXPECT_EQ(stage(), VisitStage::Present);
    // The visit runs on top of the step-out and does not end it. The character counts as away both
    // while speaking and after it has left again.
    EXPECT_TRUE(sim.rt().stepOut().isAway());
    ASSERT_TRUE(sim.runUntil([&] { return stage() == VisitStage::Hidden; }, 8));
    EXPECT_TRUE(sim.rt().stepOut().isAway());
}

TEST_F(EdgeVisit, SwitchingToRemindersOnlyWhileSpeakingGoesOnFromTheEdge) {
    start({{"behavior", {{"roamMode", "always"}}}});
    sim.rt().enqueueAnnouncement(announcement(sim.clock));
    ASSERT_TRUE(sim.runUntil([&] { return sim.rt().scene().bubble.has_value(); }, 3));
    sim.rt().settingsStore()->update({{"behavior", {{"roamMode", "reminders-only"}}}});
    // One frame after the switch the stage is already Present. There is no Peek, because the
    // announcement was already being spoken, and its bubble must survive the move to the edge.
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
    // The chosen avatar is loaded again only after the visit is over, so the test allows a few
    // frames past Hidden before looking.
    sim.runFor(0.1);
    EXPECT_EQ(sim.rt().loadedAvatarId(), "tobble");
}

// Two displays side by side: the visit happens on the display under the cursor when the setting
// asks for it and the cursor is known, else on the pinned display, else where the character is.
TEST(EdgeVisitDisplay, TheVisitComesToTheActiveOrThePinnedDisplay) {
    struct Case {
        const char* name;
        bool onActive;
        const char* mode;
        double startX;
        Point cursor;
        bool cursorKnown;
        double visitLeft; // the left of the display's work area the visit happens on
    };
    // Start position and cursor are placed on different displays where it matters, so that the
    // wrong choice shows. In the third row the character starts at 2500 on the second display, but
    // with the cursor unknown and "primary" pinned the visit must come to the one starting at 0.
    const Case cases[] = {
        {"under the cursor", true, "primary", 900, {2500, 300}, true, 1920},
        {"the cursor wins over the pinned display", true, "specific", 2500, {500, 300}, true, 0},
        {"the cursor unknown: the pinned display", true, "primary", 2500, {}, false, 0},
        {"off: the pinned specific display", false, "specific", 2500, {500, 300}, true, 1920},
        {"off and nothing pinned: it stays", false, "roam", 2500, {500, 300}, true, 1920},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        RuntimeSim sim{dir.path()};
        sim.monitors.monitors.push_back(
            {std::string("Second"), {1920, 0, 1920, 1080}, {1920, 0, 1920, 1040}, 1});
        sim.cursor.at = c.cursor;
        sim.cursor.known = c.cursorKnown;
        settings::Json display = {{"mode", c.mode}, {"remindersOnActiveMonitor", c.onActive}};
        // The display is pinned by its name, and the id is set only for the mode that uses it.
        if (std::string(c.mode) == "specific") {
            display["specificDisplayId"] = "Second";
        }
        sim.startStandingAt(c.startX,
                            {{"behavior", {{"roamMode", "reminders-only"}}}, {"display", display}});
        ASSERT_TRUE(sim.rt().settingsReady());

        sim.rt().enqueueAnnouncement(announcement(sim.clock));
        ASSERT_TRUE(sim.runUntil([&] { return sim.rt().scene().bubble.has_value(); }, 4));
        const double x = sim.rt().movement().getSnapshot().position.x;
        // The edge is left open and only the display is checked: x must lie in 0 to 1792 for the
        // main display, or 1920 to 3712 for the second.
        EXPECT_GE(x, c.visitLeft);
        EXPECT_LE(x, c.visitLeft + 1920 - 128);
    }
}

} // namespace
} // namespace tiko::test
