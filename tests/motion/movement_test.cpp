/*
 * Checks where a companion may stand and how it moves over simulated time. Boundaries turns a work
 * area and a companion size into limits for the top left corner, and MovementController works
 * within them. Commands such as walkTo, hold and setPosition set the mode or position, then
 * update() is stepped by hand, so no test waits on a real clock. Results are read from snapshots,
 * walk callbacks and the captured log.
 */
#include "support/frame_step.h"
#include "support/page_log_capture.h"
#include "ui/companion/motion/movement_controller.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tiko::ui {
namespace {

using test::kFrame;

TEST(Boundaries, ClampsIntoTheWalkableRangeAndGround) {
    struct Case {
        const char* label;
        Rect work;
        Point in;
        Point out;
    };
    const Size box{128, 128};
    // The box size comes off the right and bottom edges: 0 + 1920 - 128 = 1792 and 0 + 1040 - 128
    // = 912. In the last case the right limit would be 1920 + 100 - 128 = 1892, left of the area's
    // own edge at 1920, so the left edge is used; the top edge 10 likewise beats 10 + 90 - 128 =
    // -28.
    const std::vector<Case> cases{
        {"inside stays", {0, 0, 1920, 1040}, {500, 300}, {500, 300}},
        {"past the right edge", {0, 0, 1920, 1040}, {5000, 912}, {1792, 912}},
        {"left of the area and below the ground", {100, 50, 1820, 990}, {-40, 2000}, {100, 912}},
        {"above the top", {0, 0, 1920, 1040}, {10, -30}, {10, 0}},
        {"narrower and lower than the companion: lower limits win",
         {1920, 10, 100, 90},
         {2500, 400},
         {1920, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Boundaries b(c.work, box);
        EXPECT_EQ(b.clampPosition(c.in), c.out);
        // A point is within the limits exactly when clamping leaves it unchanged.
        EXPECT_EQ(b.isWithin(c.in), c.in == c.out);
    }
    const Boundaries b({0, 0, 1920, 1040}, box);
    // Half of the walkable range, 1792 / 2 = 896, standing on the ground at 912.
    EXPECT_EQ(b.safePosition(), (Point{896, 912}));
    // One pixel above the ground at 912 still counts as standing; one and a half does not.
    EXPECT_TRUE(b.isGrounded(911));
    EXPECT_FALSE(b.isGrounded(910.5));
    EXPECT_EQ(Boundaries({1920, 10, 100, 90}, box).safePosition(), (Point{1920, 10}));
}

class MovementTest : public ::testing::Test {
protected:
    // A tall work area so that long falls reach the top speed.
    Boundaries bounds{{0, 0, 1920, 3000}, {128, 128}};
    test::PageLogCapture log;
    // Must stay declared after bounds and log: members are built in declaration order, and this
    // one is constructed from both.
    MovementController movement{bounds, {}, {0, bounds.groundY()}, log};

    // Steps at 60 Hz until `done` holds; returns the simulated seconds.
    double runUntil(const std::function<bool()>& done, double limit = 30) {
        double t = 0;
        // The condition is tested before the first step, so one that already holds gives 0
        // seconds. The limit ends a run whose condition never comes true.
        while (!done() && t < limit) {
            movement.update(kFrame);
            t += kFrame;
        }
        return t;
    }
};

TEST_F(MovementTest, FallsStraightDownWithTheDocumentedTimings) {
    struct Case {
        double height;
        double seconds;
    };
    // A fall from rest takes sqrt(2 * height / 2400) seconds: sqrt(200 / 2400) = 0.29 for 100
    // pixels and sqrt(600 / 2400) = 0.5 for 300. At 833 pixels the speed just gets to 2400 * 0.83,
    // about the cap of 2000.
    for (const Case c : {Case{100, 0.29}, Case{300, 0.5}, Case{833, 0.83}}) {
        SCOPED_TRACE(c.height);
        movement.setPosition({400, bounds.groundY() - c.height}, MovementMode::Idle);
        double fastest = 0;
        const double t = runUntil([&] {
            fastest = std::max(fastest, movement.velocityY());
            // The companion is placed in the air in Idle mode, so the mode alone would end the run
            // before the first step; grounded tells landing from starting.
            return movement.getSnapshot().mode == MovementMode::Idle &&
                   movement.getSnapshot().grounded;
        });
        EXPECT_NEAR(t, c.seconds, 1.5 * kFrame);
        EXPECT_EQ(movement.getSnapshot().position, (Point{400, bounds.groundY()}));
        EXPECT_EQ(movement.velocityY(), 0);
        EXPECT_LE(fastest, 2000);
    }
}

TEST_F(MovementTest, FallSpeedIsCappedAtTheTopSpeed) {
    movement.setPosition({400, 0}, MovementMode::Idle);
    // The first step turns Idle in the air into Falling. It runs outside runUntil, which is why
    // one frame is added to the measured time below.
    movement.update(kFrame);
    EXPECT_EQ(movement.getSnapshot().mode, MovementMode::Falling);
    const double reachedTop = runUntil([&] { return movement.velocityY() >= 2000; });
    EXPECT_NEAR(reachedTop + kFrame, 2000.0 / 2400, kFrame);
    const double y = movement.getSnapshot().position.y;
    // At the cap a frame covers the same distance each time, 2000 / 60 or about 33.3 pixels. The
    // ground at 2872 is still far off, so landing cannot shorten this step.
    movement.update(kFrame);
    EXPECT_NEAR(movement.getSnapshot().position.y - y, 2000 * kFrame, 1e-9);
}

TEST_F(MovementTest, WalksAtConstantSpeedAndReportsArrivalOnce) {
    std::vector<WalkOutcome> outcomes;
    // The target is rounded to a whole pixel, 299.6 to 300, and the walk must end on exactly that
    // value.
    movement.walkTo(299.6, [&](WalkOutcome o) { outcomes.push_back(o); });
    EXPECT_EQ(movement.targetX(), 300);
    EXPECT_EQ(movement.getSnapshot().mode, MovementMode::Walking);
    EXPECT_EQ(movement.getSnapshot().direction, Direction::Right);
    // A single step of one second shows the speed directly: 70 pixels. The whole walk then takes
    // 300 / 70, about 4.29 seconds.
    movement.update(1.0);
    EXPECT_NEAR(movement.getSnapshot().position.x, 70, 1e-9);
    const double t = runUntil([&] { return !outcomes.empty(); });
    EXPECT_NEAR(1.0 + t, 300.0 / 70, kFrame);
    EXPECT_EQ(outcomes, std::vector<WalkOutcome>{WalkOutcome::Arrived});
    EXPECT_EQ(movement.getSnapshot().position.x, 300);
    EXPECT_EQ(movement.getSnapshot().mode, MovementMode::Idle);
    // Another second of updates after arrival would expose a second report.
    runUntil([] { return false; }, 1);
    EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(MovementTest, AnyNewCommandCancelsTheWalkInProgress) {
    struct Case {
        const char* label;
        std::function<void(MovementController&)> interrupt;
        MovementMode mode;
    };
    const std::vector<Case> cases{
        {"another walk", [](MovementController& m) { m.walkTo(0); }, MovementMode::Walking},
        {"stop", [](MovementController& m) { m.stop(); }, MovementMode::Idle},
        {"placed",
         [](MovementController& m) {
             // 2872 is the ground of this fixture, 3000 - 128. The call passes no mode and is
             // expected to leave it at Walking, although the walk to 1000 is cancelled.
             m.setPosition({50, 2872});
         },
         MovementMode::Walking},
        {"held", [](MovementController& m) { m.hold(); }, MovementMode::Held},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Puts the companion back on the ground in Idle mode, so that what the previous case left
        // behind, such as Held, does not carry over.
        movement.setPosition({500, bounds.groundY()}, MovementMode::Idle);
        std::vector<WalkOutcome> outcomes;
        movement.walkTo(1000, [&](WalkOutcome o) { outcomes.push_back(o); });
        movement.update(kFrame);
        c.interrupt(movement);
        EXPECT_EQ(outcomes, std::vector<WalkOutcome>{WalkOutcome::Cancelled});
        EXPECT_EQ(movement.getSnapshot().mode, c.mode);
    }
}

TEST_F(MovementTest, WalkTargetsAreClampedAndFacingFollowsTheTarget) {
    movement.setPosition({600, bounds.groundY()});
    movement.walkTo(-500);
    EXPECT_EQ(movement.targetX(), 0);
    EXPECT_EQ(movement.getSnapshot().direction, Direction::Left);
    movement.walkTo(99999);
    EXPECT_EQ(movement.targetX(), bounds.maxX());
    EXPECT_EQ(movement.getSnapshot().direction, Direction::Right);

    int published = 0;
    movement.subscribe([&](const MovementSnapshot&) { ++published; });
    movement.stop();
    // Clears whatever stop() published, so that only faceToward is counted. No update ran in this
    // test, so x is still 600 and the centre is 600 + 64 = 664.
    published = 0;
    movement.faceToward(600 + 64 + 1); // right of the centre: already facing right
    EXPECT_EQ(published, 0);
    movement.faceToward(600 + 63);
    EXPECT_EQ(movement.getSnapshot().direction, Direction::Left);
    EXPECT_EQ(published, 1);
}

TEST_F(MovementTest, HeldIgnoresPhysicsAndReleaseFallsOnlyInTheAir) {
    movement.hold();
    movement.setPosition({300, 1000}, MovementMode::Held);
    runUntil([] { return false; }, 1);
    EXPECT_EQ(movement.getSnapshot().position, (Point{300, 1000}));
    movement.release();
    EXPECT_EQ(movement.getSnapshot().mode, MovementMode::Falling);

    // Half a pixel above the ground is within the grounded tolerance, so release goes to Idle and
    // no fall starts.
    movement.setPosition({300, bounds.groundY() - 0.5}, MovementMode::Held);
    movement.release();
    EXPECT_EQ(movement.getSnapshot().mode, MovementMode::Idle);
}

TEST_F(MovementTest, ASmallerWorkAreaPullsThePositionBackWithAWarning) {
    movement.setPosition({1700, bounds.groundY()});
    // The new limits are 1280 - 128 = 1152 and 720 - 128 = 592, and the position is corrected
    // within this call, without an update.
    movement.onBoundsChanged({0, 0, 1280, 720});
    EXPECT_EQ(movement.getSnapshot().position, (Point{1152, 592}));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(
        log.lines[0],
        R"([MOVE] Position outside work area; correcting {"from":{"x":1700.0,"y":2872.0},"to":{"x":1152.0,"y":592.0}})");
    // The position already fits, so checking it again must not log a second warning.
    movement.revalidate();
    EXPECT_EQ(log.lines.size(), 1u);
}

} // namespace
} // namespace tiko::ui
