/*
 * Runs AwayCycle through leaving and coming back: walk to the inner point, step to the edge, slide
 * out, stay away, peek, and step in again. The rig carries the character's x from one update to
 * the next, as the cycle both reads it and, while moving, decides it. Tests begin a departure by
 * timer, by a manual step-out or by a named hold, then check stage lengths, positions and
 * entrances. Much of the later part covers how these three reasons to be away combine, and what
 * cuts each of them short.
 */
#include "edge_steps.h"
#include "ui/companion/edges/away_cycle.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace tiko::ui;
using namespace tiko::test;

namespace {

// The cycle as the runtime drives it: while the cycle moves the character stands where the
// cycle puts it; while visible it stays where it was left.
struct AwayRig {
    AwayCycle cycle;
    double x = 600;
    bool leavingAllowed = true;

    AwayStage step(double dt = kFrame) {
        cycle.update(dt, x, kWork, kSprite, leavingAllowed);
        // On the frame that makes it Visible, x keeps the value of the last Enter frame, so it can
        // end slightly off the inner point.
        if (cycle.stage() != AwayStage::Visible) {
            x = cycle.position(kWork, kSprite).x;
        }
        return cycle.stage();
    }
    void run(double seconds) {
        // Summing kFrame drifts a little; the margin keeps a sum just under the target from adding
        // a whole extra frame.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            step();
        }
    }
    // Steps until the stage begins; fails the test if it does not within a minute.
    void runUntil(AwayStage stage) {
        for (double t = 0; cycle.stage() != stage; t += kFrame) {
            ASSERT_LT(t, 60) << "never reached " << toString(stage);
            step();
        }
    }
    std::vector<Span<AwayStage>> trace(double seconds) {
        return traceStages<AwayStage>(cycle.stage(), seconds, [this] { return step(); });
    }
    // Without a time the step-out gets no manual duration from the caller, and the tests that omit
    // it rely on the character still being away seconds later.
    void stepOut(std::optional<double> seconds = std::nullopt) {
        cycle.stepOutNow(x, kWork, kSprite, seconds);
    }
    void hold(const std::string& reason) { cycle.holdAway(reason, x, kWork, kSprite); }
};

TEST(AwayCycle, StepOutLeavesThroughTheNearerSideAndComesBackThroughIt) {
    struct Row {
        double x;
        EdgeSide side;
        double walk; // seconds to the inner point; 0 when already at or beyond it
    };
    // The inner points are 18 and 1774, and the default speed is 120 px/s. From 600 the walk is
    // 582 / 120 = 4.85 s. At 10 and 1792 the character is already at or past the inner point, so
    // the cycle starts in Exit.
    const Row rows[] = {{600, EdgeSide::Left, (600 - 18) / 120.0},
                        {1300, EdgeSide::Right, (1774 - 1300) / 120.0},
                        {10, EdgeSide::Left, 0},
                        {1792, EdgeSide::Right, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x);
        AwayRig rig;
        rig.x = row.x;
        rig.stepOut(5);
        EXPECT_EQ(rig.cycle.side(), row.side);
        std::vector<Span<AwayStage>> expected = {{AwayStage::Exit, 0.9}, {AwayStage::Hide, 0.35},
                                                 {AwayStage::Away, 5},   {AwayStage::Peek, 1.4},
                                                 {AwayStage::Enter, 1},  {AwayStage::Visible, 0}};
        if (row.walk > 0) {
            expected.insert(expected.begin(), {AwayStage::Approach, row.walk});
        }
        // The stages after the walk add up to 8.65 s, so 10 s more than the walk is enough to see
        // it Visible again.
        expectSpans(rig.trace(row.walk + 10), expected);
        EXPECT_EQ(rig.cycle.side(), row.side);
        // Placed last in the final frame of stepping in, a hair short of the inner point.
        EXPECT_NEAR(rig.x, row.side == EdgeSide::Left ? 18 : 1774, 0.1);
    }
}

// Leaving from the middle of the screen must not teleport the character to the edge.
TEST(AwayCycle, StepOutFromTheMiddleWalksToTheEdgeAtWalkingSpeed) {
    for (const double speed : {120.0, 70.0, 300.0}) {
        SCOPED_TRACE(speed);
        AwayRig rig;
        rig.cycle.setWalkSpeed(speed);
        rig.x = 900; // nearer the right edge
        rig.stepOut();
        EXPECT_EQ(rig.cycle.stage(), AwayStage::Approach);
        EXPECT_TRUE(rig.cycle.isTransitioning());
        EXPECT_TRUE(rig.cycle.facesOutward());
        EXPECT_FALSE(rig.cycle.entrance()); // still wholly on screen: not clipped
        double walked = 0;
        while (rig.cycle.stage() != AwayStage::Away) {
            const double before = rig.x;
            rig.step();
            // The extra pixel leaves room for the frame where walking turns into stepping out. At
            // 120 px/s the limit is 3 px a frame, so a jump over the 892 px to the edge would fail
            // at once.
            ASSERT_LE(std::abs(rig.x - before), speed * kFrame + 1) << toString(rig.cycle.stage());
            // Counts only frames that end in Approach; the one that crosses into Exit is left out,
            // hence the tolerance of a frame. At 120 px/s the walk is 874 / 120, about 7.28 s.
            if (rig.cycle.stage() == AwayStage::Approach) {
                walked += kFrame;
            }
        }
        EXPECT_NEAR(walked, (1774 - 900) / speed, kFrame + 1e-9);
        EXPECT_DOUBLE_EQ(rig.x, kRightEdge);
    }
}

TEST(AwayCycle, SetWalkSpeedIgnoresSpeedsThatAreNotPositive) {
    AwayRig rig;
    rig.cycle.setWalkSpeed(0);
    rig.cycle.setWalkSpeed(-30);
    rig.stepOut();
    // One update of a full second, so the distance walked equals the speed in force.
    rig.step(1);
    EXPECT_DOUBLE_EQ(rig.x, 600 - AwayCycle::kDefaultWalkSpeed);
}

TEST(AwayCycle, ALongFrameCarriesTheRestOfEachStageIntoTheNext) {
    const double walk = (600 - 18) / 120.0;
    struct Row {
        double dt;
        AwayStage stage;
        double x;
        std::optional<Entrance> entrance;
    };
    // The time left over decides the place in the later stage: 0.45 s is half of Exit, so x is 9
    // of 18, and 0.175 s is half of Hide, so half the sprite is out. In the last row 3 - 0.9 -
    // 0.35 leaves 1.75 s spent away. Dropping the rest would put each row at the start of a stage.
    const Row rows[] = {
        {walk + 0.45, AwayStage::Exit, 9, Entrance{}},
        {walk + 0.9 + 0.175, AwayStage::Hide, 0, Entrance{-0.5, 0}},
        {walk + 3, AwayStage::Away, 0, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dt);
        AwayRig rig;
        rig.stepOut();
        EXPECT_TRUE(rig.cycle.update(row.dt, rig.x, kWork, kSprite, true));
        EXPECT_EQ(rig.cycle.stage(), row.stage);
        EXPECT_NEAR(rig.cycle.position(kWork, kSprite).x, row.x, 1e-9);
        expectEntrance(rig.cycle.entrance(), row.entrance);
    }
}

// Where the sprite is drawn through a whole cycle, written for the left side and mirrored for the
// right. Each row is one update from the start of the leaving or the returning half.
TEST(AwayCycle, SlidesThroughTheEdgeOnBothSides) {
    struct Row {
        bool returning;
        double t;
        AwayStage stage;
        double x; // on the left side
        std::optional<Entrance> entrance;
    };
    // Enter begins 1.4 s after the return and lasts 1 s, so t 1.625 is progress 0.225. The
    // smoothstep p * p * (3 - 2p) gives about 0.129 there, or 2.32 px of the 18.
    const double eased = 18 * 0.225 * 0.225 * (3 - 2 * 0.225);
    // Peeking takes the offset from -1 to -0.52, with -0.76 halfway at 0.325 s, and then holds it.
    // Entering drops the tilt at once and slides the rest in before the walk to the inner point is
    // over: at 1.9 the offset is 0 while x is only at 9.
    const Row rows[] = {
        {false, 0, AwayStage::Exit, 18, Entrance{}},
        {false, 0.45, AwayStage::Exit, 9, Entrance{}},
        {false, 0.9, AwayStage::Hide, 0, Entrance{0, 0}},
        {false, 1.075, AwayStage::Hide, 0, Entrance{-0.5, 0}},
        {false, 1.3, AwayStage::Away, 0, std::nullopt},
        {true, 0, AwayStage::Peek, 0, Entrance{-1, 10}},
        {true, 0.325, AwayStage::Peek, 0, Entrance{-0.76, 10}},
        {true, 1.2, AwayStage::Peek, 0, Entrance{-0.52, 10}},
        {true, 1.4, AwayStage::Enter, 0, Entrance{-0.52, 0}},
        {true, 1.625, AwayStage::Enter, eased, Entrance{-0.26, 0}},
        {true, 1.9, AwayStage::Enter, 9, Entrance{0, 0}},
        {true, 2.45, AwayStage::Visible, 0, std::nullopt},
    };
    for (const EdgeSide side : {EdgeSide::Left, EdgeSide::Right}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(side == EdgeSide::Left ? "left " : "right ") +
                         (row.returning ? "returning " : "leaving ") + std::to_string(row.t));
            AwayRig rig;
            // Standing right at the edge skips Approach, so t counts from the start of Exit. Exit
            // still begins at the inner point, which is why the first row expects 18 and not 0.
            rig.x = side == EdgeSide::Left ? 0 : kRightEdge;
            rig.stepOut();
            if (row.returning) {
                // Exit and Hide take 1.25 s together, so 2 s end in Away, and returnNow() then
                // starts Peek with its clock at zero.
                rig.step(2);
                ASSERT_EQ(rig.cycle.stage(), AwayStage::Away);
                rig.cycle.returnNow();
            }
            rig.cycle.update(row.t, rig.x, kWork, kSprite, true);
            ASSERT_EQ(rig.cycle.stage(), row.stage);
            EXPECT_EQ(rig.cycle.side(), side);
            const Point at = rig.cycle.position(kWork, kSprite);
            EXPECT_EQ(at.y, 912);
            if (row.stage != AwayStage::Visible) { // visible: the character is wherever it walks
                EXPECT_NEAR(at.x, side == EdgeSide::Left ? row.x : mirrored(row.x), 1e-9);
            }
            expectEntrance(rig.cycle.entrance(),
                           side == EdgeSide::Left ? row.entrance : mirrored(row.entrance));
        }
    }
}

TEST(AwayCycle, NarrowWorkAreaStepsInOnlyHalfTheWalkableWidth) {
    const Rect narrow{0, 0, 148, 300}; // 20 px to walk
    AwayCycle cycle;
    cycle.stepOutNow(0, narrow, kSprite, 1);
    // The inset is half of the 20 px, so leaving starts at 10 instead of 18.
    EXPECT_DOUBLE_EQ(cycle.position(narrow, kSprite).x, 10);
    cycle.update(2, 0, narrow, kSprite, true);
    cycle.returnNow();
    // The whole peek plus half of Enter: the easing is at exactly one half there, so x is 5 of 10.
    cycle.update(1.4 + 0.5, 0, narrow, kSprite, true);
    EXPECT_EQ(cycle.stage(), AwayStage::Enter);
    EXPECT_DOUBLE_EQ(cycle.position(narrow, kSprite).x, 5);
}

TEST(AwayCycle, TimedStepOutWaitsTheVisitTimeAndOnlyLeavesWhenAllowed) {
    struct Row {
        const char* name;
        AwayConfig config;
        double blockedFor; // leaving is not allowed for the first seconds
        double leavesAt;   // negative: not within ten minutes
    };
    // The visit time keeps counting while leaving is blocked. Blocked for 5 s with a visit of 3 s,
    // it leaves as soon as it may, at 5 and not at 8; a block that ends at 2 s delays nothing.
    const Row rows[] = {
        {"on", {true, 3, 10}, 0, 3},
        {"blocked past the visit time", {true, 3, 10}, 5, 5},
        {"blocked within the visit time", {true, 3, 10}, 2, 3},
        {"off", {false, 3, 10}, 0, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AwayRig rig;
        rig.cycle.setConfig(row.config);
        double t = 0;
        // The limit ends the row with the timer off, where the stage never changes.
        while (rig.cycle.stage() == AwayStage::Visible && t < 600) {
            rig.leavingAllowed = t >= row.blockedFor - 1e-9;
            rig.step();
            t += kFrame;
        }
        if (row.leavesAt < 0) {
            EXPECT_EQ(rig.cycle.stage(), AwayStage::Visible);
        } else {
            EXPECT_NEAR(t, row.leavesAt, kFrame + 1e-9);
            EXPECT_EQ(rig.cycle.stage(), AwayStage::Approach);
        }
    }
}

TEST(AwayCycle, TimedCycleComesBackAfterTheAwayTimeAndLeavesAgainAfterTheVisitTime) {
    AwayRig rig;
    rig.x = 1500;
    rig.cycle.setConfig({true, 3, 10});
    // The second time it already stands at the inner point and steps straight out.
    expectSpans(rig.trace(25), {{AwayStage::Visible, 3},
                                {AwayStage::Approach, (1774 - 1500) / 120.0},
                                {AwayStage::Exit, 0.9},
                                {AwayStage::Hide, 0.35},
                                {AwayStage::Away, 10},
                                {AwayStage::Peek, 1.4},
                                {AwayStage::Enter, 1},
                                {AwayStage::Visible, 3},
                                {AwayStage::Exit, 0}});
    EXPECT_EQ(rig.cycle.side(), EdgeSide::Right);
}

TEST(AwayCycle, ReturnNowFromEachStage) {
    struct Row {
        AwayStage from;
        AwayStage after;
    };
    // In Approach the character is still wholly on screen, so it can just stop; from Exit until
    // Away it has to come back in through a peek.
    const Row rows[] = {
        {AwayStage::Visible, AwayStage::Visible}, {AwayStage::Approach, AwayStage::Visible},
        {AwayStage::Exit, AwayStage::Peek},       {AwayStage::Hide, AwayStage::Peek},
        {AwayStage::Away, AwayStage::Peek},       {AwayStage::Peek, AwayStage::Peek},
        {AwayStage::Enter, AwayStage::Enter}};
    for (const Row& row : rows) {
        SCOPED_TRACE(toString(row.from));
        AwayRig rig;
        if (row.from != AwayStage::Visible) {
            rig.stepOut(1);
            rig.runUntil(row.from);
        }
        // Moves a little into the stage, so that a restart would show as a changed position or
        // entrance.
        rig.step(0.1);
        const Point at = rig.cycle.position(kWork, kSprite);
        const std::optional<Entrance> entrance = rig.cycle.entrance();
        rig.cycle.returnNow();
        EXPECT_EQ(rig.cycle.stage(), row.after);
        if (row.after == row.from) { // nothing starts over
            EXPECT_EQ(rig.cycle.position(kWork, kSprite), at);
            expectEntrance(rig.cycle.entrance(), entrance);
        }
    }
}

TEST(AwayCycle, ReturnNowWhileVisibleRestartsTheVisitTime) {
    AwayRig rig;
    rig.cycle.setConfig({true, 3, 10});
    rig.run(2);
    rig.cycle.returnNow();
    // 4.9 s in total is past the 3 s visit time, so staying Visible proves the count began again
    // at returnNow(). The next 0.2 s bring the new count to 3.1 s.
    rig.run(2.9);
    EXPECT_EQ(rig.cycle.stage(), AwayStage::Visible);
    rig.run(0.2);
    EXPECT_EQ(rig.cycle.stage(), AwayStage::Approach);
}

TEST(AwayCycle, HoldKeepsItAwayPastTheManualTimeAndReleaseWaitsForIt) {
    struct Row {
        double manual;
        double heldFor; // from the moment it is away
    };
    // The manual time runs on during a hold. Held for 30 s, the 5 s are long over at release; held
    // for 5 s, 25 of the 30 s remain and are still waited out.
    const Row rows[] = {{5, 30}, {30, 5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.manual);
        AwayRig rig;
        rig.stepOut(row.manual);
        rig.runUntil(AwayStage::Away);
        rig.hold("activity:7");
        rig.run(row.heldFor);
        rig.cycle.releaseAway("activity:7");
        if (row.heldFor >= row.manual) { // the manual time is over: back at once
            EXPECT_EQ(rig.cycle.stage(), AwayStage::Peek);
        } else {
            expectSpans(rig.trace(row.manual - row.heldFor + 1),
                        {{AwayStage::Away, row.manual - row.heldFor}, {AwayStage::Peek, 0}});
        }
    }
}

TEST(AwayCycle, EveryHeldReasonKeepsItAway) {
    AwayRig rig;
    rig.hold("activity:1");
    EXPECT_EQ(rig.cycle.stage(), AwayStage::Approach);
    rig.hold("activity:2");
    // Reasons work as a set and not as a counter, so holds under one name need no matching number
    // of releases.
    rig.hold("activity:1"); // already held: one release still lets it go
    rig.hold("");           // not a reason
    rig.runUntil(AwayStage::Away);
    rig.run(700); // past the configured away time
    rig.cycle.releaseAway("activity:1");
    // Releasing the empty reason must not free the one still held.
    rig.cycle.releaseAway("");
    EXPECT_EQ(rig.cycle.stage(), AwayStage::Away);
    rig.cycle.releaseAway("activity:2");
    EXPECT_EQ(rig.cycle.stage(), AwayStage::Peek);
}

TEST(AwayCycle, HoldLeavesFromTheScreenAndReleaseTurnsItRound) {
    struct Row {
        AwayStage heldIn;
        AwayStage releasedIn;
        AwayStage after;
    };
    // Held while peeking or entering, it goes back out through Exit without a new walk. Release
    // follows the same rule as returnNow(): from Approach it simply stays, later it peeks in.
    const Row rows[] = {{AwayStage::Visible, AwayStage::Approach, AwayStage::Visible},
                        {AwayStage::Visible, AwayStage::Exit, AwayStage::Peek},
                        {AwayStage::Visible, AwayStage::Hide, AwayStage::Peek},
                        {AwayStage::Peek, AwayStage::Exit, AwayStage::Peek},
                        {AwayStage::Enter, AwayStage::Exit, AwayStage::Peek}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(toString(row.heldIn)) + " " + toString(row.releasedIn));
        AwayRig rig;
        if (row.heldIn != AwayStage::Visible) {
            rig.stepOut(1);
            rig.runUntil(row.heldIn);
        }
        // In Peek and Enter this leaves the stage alone, and in Visible there is nothing to bring
        // back.
        rig.cycle.returnNow(); // the manual time is over: only the hold keeps it away
        rig.hold("activity:3");
        EXPECT_TRUE(rig.cycle.isLeaving());
        rig.runUntil(row.releasedIn);
        rig.cycle.releaseAway("activity:3");
        EXPECT_EQ(rig.cycle.stage(), row.after);
    }
}

TEST(AwayCycle, DisablingTheTimerBringsItBackUnlessSomethingElseKeepsItAway) {
    struct Row {
        const char* name;
        void (*leave)(AwayRig&);
        AwayStage after;
    };
    // The manual and held rows leave before the 1 s visit time is up, so the timer is not what
    // sent them out. Each lambda captures nothing, which lets it convert to the plain function
    // pointer in the row.
    const Row rows[] = {
        {"timed", [](AwayRig&) {}, AwayStage::Peek},
        {"manual", [](AwayRig& rig) { rig.stepOut(60); }, AwayStage::Away},
        {"held", [](AwayRig& rig) { rig.hold("activity:1"); }, AwayStage::Away},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AwayRig rig;
        rig.cycle.setConfig({true, 1, 600});
        row.leave(rig);
        rig.runUntil(AwayStage::Away);
        // The away time of 600 s is far from over, so a return here can only come from switching
        // the timer off.
        rig.cycle.setConfig({false, 1, 600});
        EXPECT_EQ(rig.cycle.stage(), row.after);
    }
}

TEST(AwayCycle, ResetShowsTheCharacterAndForgetsTheHolds) {
    AwayRig rig;
    rig.hold("activity:1");
    rig.stepOut(600);
    rig.runUntil(AwayStage::Away);
    rig.cycle.reset();
    EXPECT_EQ(rig.cycle.stage(), AwayStage::Visible);
    EXPECT_FALSE(rig.cycle.isTransitioning());
    // A leftover hold, or the rest of the earlier 600 s, would keep it away beyond the new 1 s;
    // Peek after 1.1 s shows that both are gone.
    rig.stepOut(1);
    rig.runUntil(AwayStage::Away);
    rig.run(1.1);
    EXPECT_EQ(rig.cycle.stage(), AwayStage::Peek);
}

} // namespace
