/*
 * Drives a simulated runtime through the two reasons that hold the character away from the screen:
 * hide rules for an application, and a full-screen window on its own display. A test feeds rules,
 * pointer or tray events and canned host answers into the simulation, advances its clock, and
 * reads back the step-out stage, the holds and the speech bubble. Monitors and answers must be in
 * place before the start, because the first full-screen question is asked right then. The last
 * test checks the parser of those answers on its own.
 */
#include "runtime_sim.h"

namespace tiko::test {
namespace {

// Builds a host answer saying that the display with its left edge at x is filled. With the two
// displays used here, 0 means the main one and 1920 the second.
settings::Json filling(double x) {
    return {{"fullscreen", true},
            {"display", {{"x", x}, {"y", 0}, {"width", 1920}, {"height", 1080}}}};
}

// tobble standing still at x = 900 on the main display; a second display to its right.
class AwayHoldsTest : public ::testing::Test {
protected:
    // Runs before start(), so the first question already finds an answer. A test that wants
    // another answer replaces it before calling start().
    void SetUp() override {
        sim.monitors.monitors.push_back(
            {std::string("Second"), {1920, 0, 1920, 1080}, {1920, 0, 1920, 1040}, 1});
        sim.commands.answers["get_fullscreen_display"] = {{"fullscreen", false}};
    }
    void start(const settings::Json& extra = settings::Json::object()) {
        sim.startStandingAt(900, extra);
        ASSERT_TRUE(sim.rt().settingsReady());
    }
    AwayStage stage() { return sim.rt().stepOut().cycle().stage(); }
    bool away() { return sim.rt().stepOut().isAway(); }
    double x() { return sim.rt().movement().getSnapshot().position.x; }

    ScratchDir dir;
    RuntimeSim sim{dir.path()};
};

TEST_F(AwayHoldsTest, AHideRuleKeepsItAwayPastTheAwayTimeUntilTheApplicationGoes) {
    start({{"behavior", {{"awayMinutes", 1}}}});
    sim.rt().setActivityHideRules({"rule-1"});
    ASSERT_TRUE(sim.runUntil([&] { return away(); }, 20));
    EXPECT_TRUE(sim.rt().awayHolds().holding("activity:rule-1"));
    // The away time is one minute, so 90 s would have brought the character back if the rule were
    // not holding it.
    sim.runFor(90);
    EXPECT_TRUE(away()) << "held past the away time";

    // Another rule for the same application joins; the first one going keeps it away.
    sim.rt().setActivityHideRules({"rule-1", "rule-2"});
    sim.runFor(1);
    // The new set replaces the old one, so this drops rule-1 while rule-2 still holds. Holds are
    // kept per rule, and the character returns when the last is gone.
    sim.rt().setActivityHideRules({"rule-2"});
    sim.runFor(2);
    EXPECT_TRUE(away());
    sim.rt().setActivityHideRules({});
    ASSERT_TRUE(sim.runUntil([&] { return stage() == AwayStage::Visible; }, 5));
    EXPECT_FALSE(sim.rt().awayHolds().holding("activity:rule-2"));
}

TEST_F(AwayHoldsTest, TheCharacterInTheUsersHandLeavesOnlyOnceLetGo) {
    start();
    const Point grab = sim.hitboxCentre();
    sim.cursor.at = grab;
    sim.rt().pointerDown(0, grab);
    sim.runFor(0.5);
    sim.rt().setActivityHideRules({"rule-1"});
    // The rule arrives while the pointer is down. The stage must still be Visible 2 s later, and
    // only the release below lets the walk off begin.
    sim.runFor(2);
    EXPECT_EQ(stage(), AwayStage::Visible);
    sim.rt().pointerUp(grab);
    ASSERT_TRUE(sim.runUntil([&] { return away(); }, 20));
}

TEST_F(AwayHoldsTest, ShownFromTheTrayItComesBackWhileTheApplicationIsStillInFront) {
    start();
    sim.rt().setActivityHideRules({"rule-1"});
    ASSERT_TRUE(sim.runUntil([&] { return away(); }, 20));
    sim.emitTray("hidden");
    // Being shown from the tray overrides the rule, which is still set at this point. The 10 s
    // afterwards prove that the unchanged rule does not send the character off a second time.
    sim.emitTray("shown");
    ASSERT_TRUE(sim.runUntil([&] { return stage() == AwayStage::Visible; }, 5));
    sim.runFor(10);
    EXPECT_EQ(stage(), AwayStage::Visible) << "it does not leave again for the same rule";
}

TEST_F(AwayHoldsTest, AFullScreenWindowOnItsDisplaySendsItAwayAndTheReminderWaits) {
    struct Case {
        const char* name;
        double filledX;
        bool leaves;
    };
    for (const Case c : {Case{"its display", 0, true}, Case{"the other display", 1920, false}}) {
        SCOPED_TRACE(c.name);
        ScratchDir scratch;
        RuntimeSim local{scratch.path()};
        // The local simulation does not go through SetUp, so it needs the two displays copied in.
        // A fresh one per case keeps question counts and holds from carrying over.
        local.monitors.monitors = sim.monitors.monitors;
        local.commands.answers["get_fullscreen_display"] = filling(c.filledX);
        local.startStandingAt(900);
        // Asked at once, then every 5 s.
        EXPECT_EQ(local.commands.count("get_fullscreen_display"), 1);
        // Questions fall at about 0, 5 and 10 s, which makes three. The extra 0.1 s puts the check
        // just past the third.
        local.runFor(10.1);
        EXPECT_EQ(local.commands.count("get_fullscreen_display"), 3);
        EXPECT_EQ(local.rt().awayHolds().fullscreen(), c.leaves);
        // From x = 900 it walks to the left edge at its 70 px/s.
        local.runUntil([&] { return local.rt().stepOut().isAway(); }, 15);
        // The result of the wait above is ignored on purpose: in the other-display case the
        // character stays, and the full 15 s run out.
        EXPECT_EQ(local.rt().stepOut().isAway(), c.leaves);

        local.rt().enqueueAnnouncement(waveAndSay(local.clock, "reminder:tea", "Tea", 4));
        local.runFor(2);
        // With its display filled the character keeps the reminder back. In the other case it
        // speaks within the 2 s.
        EXPECT_EQ(local.rt().scene().bubble.has_value(), !c.leaves);
        if (!c.leaves) {
            continue;
        }
        // The window goes: what waited is said (from the edge it is at), then it comes back.
        local.commands.answers["get_fullscreen_display"] = {{"fullscreen", false}};
        ASSERT_TRUE(local.runUntil([&] { return local.rt().scene().bubble.has_value(); }, 8));
        EXPECT_EQ(local.rt().scene().bubble->text, "Tea");
        EXPECT_TRUE(local.runUntil(
            [&] { return local.rt().stepOut().cycle().stage() == AwayStage::Visible; }, 15));
    }
}

TEST_F(AwayHoldsTest, HiddenOrSwitchedOffNothingIsAskedAndABadAnswerIsWarnedOnce) {
    sim.commands.answers["get_fullscreen_display"] = {{"fullscreen", "yes"}};
    start();
    // The answer has a string where a boolean belongs, so all three questions fail. They still go
    // on at the usual pace, the warning is logged once, and the character stays visible.
    sim.runFor(11);
    EXPECT_EQ(sim.commands.count("get_fullscreen_display"), 3);
    EXPECT_EQ(sim.log.count("Could not check for full-screen windows"), 1);
    EXPECT_EQ(stage(), AwayStage::Visible);

    sim.emitTray("hidden");
    // At one question per 5 s, these 20 s would add about four if asking went on while hidden.
    // Being shown again asks at once, without waiting for the next interval.
    sim.runFor(20);
    EXPECT_EQ(sim.commands.count("get_fullscreen_display"), 3);
    sim.emitTray("shown");
    EXPECT_EQ(sim.commands.count("get_fullscreen_display"), 4);

    // Turned off in the settings: no more questions.
    sim.rt().settingsStore()->update({{"general", {{"hideDuringFullscreen", false}}}});
    sim.settle();
    sim.runFor(20);
    EXPECT_EQ(sim.commands.count("get_fullscreen_display"), 4);
}

TEST(FullscreenAnswer, OnlyAWholeAnswerCounts) {
    using Json = HostCommands::Json;
    // A valid "no" is a success holding an empty optional, which is distinct from the failures
    // below.
    EXPECT_EQ(parseFullscreenAnswer(Json{{"fullscreen", false}}).value(), std::nullopt);
    EXPECT_EQ(parseFullscreenAnswer(filling(1920)).value(), (Rect{1920, 0, 1920, 1080}));
    // In order: no object at all, a number as the flag, a filled display without its rectangle, a
    // rectangle without height, and one with zero width. Each must be a failure and not pass for
    // "nothing is full-screen".
    for (const Json& bad :
         {Json(nullptr), Json{{"fullscreen", 1}}, Json{{"fullscreen", true}},
          Json{{"fullscreen", true}, {"display", {{"x", 0}, {"y", 0}, {"width", 10}}}},
          Json{{"fullscreen", true},
               {"display", {{"x", 0}, {"y", 0}, {"width", 0}, {"height", 10}}}}}) {
        EXPECT_FALSE(parseFullscreenAnswer(bad).ok()) << bad.dump();
    }
}

} // namespace
} // namespace tiko::test
