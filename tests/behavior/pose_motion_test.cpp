/*
 * Checks how poses move the character, sampled frame by frame in a simulated rig. A test triggers
 * a pose by name, lets the rig run, and reads position, clip and pose state from a callback that
 * also decides when the run stops. Fixed random draws or a table of start positions make the
 * expected distances and times computable, so they can be compared within a frame or two. A
 * smaller y is higher: 952 is the ground, and x goes from 0 to 1792, the two edges.
 */
#include "behavior_rig.h"

#include <gtest/gtest.h>

using namespace tiko::test;

namespace {

// Runs until the active pose ends; returns the seconds it took (or a large value).
double runUntilPoseEnds(Rig& rig, double limit, const std::function<void()>& each = nullptr) {
    // Time is measured from here, so the helper can be called after the rig has already run for a
    // while. The callback keeps the run going as long as it returns true, and `each` is called
    // before the pose is checked, so it also sees the frame on which the pose ended.
    const double start = rig.elapsed;
    rig.run(limit, [&] {
        if (each) {
            each();
        }
        return rig.behavior.activePoseId().has_value();
    });
    // A pose still active at the limit yields 1e9, which makes the caller's EXPECT_NEAR fail
    // instead of passing on a cut-off time.
    return rig.behavior.activePoseId() ? 1e9 : rig.elapsed - start;
}

TEST(PoseMotion, FlyNearTheRightEndIsClampedButStillLastsFourSeconds) {
    // Draws of 0.9: direction right, distance 190 px, so the target 1932 is clamped to 1792.
    Rig rig({"fly"}, 0, std::make_unique<ConstantRandom>(0.9));
    // 1742 + 190 = 1932 lies past the right edge, so only 50 px are left to fly; the duration must
    // not shrink with the distance.
    rig.movement.pos = {1742, 952};
    ASSERT_TRUE(rig.behavior.triggerPose("fly"));
    EXPECT_FALSE(rig.movement.facingLeft);
    double peakY = 952;
    double lastX = 1742;
    // Negative until the first idle frame, so the landing checks below run once and not on every
    // later frame of the exit.
    double landedAt = -1;
    const double start = rig.elapsed;
    const double took = runUntilPoseEnds(rig, 10, [&] {
        peakY = std::min(peakY, rig.movement.pos.y);
        // Equality is allowed because x stands still once the flight has landed, while the pose
        // itself goes on.
        EXPECT_GE(rig.movement.pos.x, lastX);
        lastX = rig.movement.pos.x;
        if (landedAt < 0 && rig.movement.moveMode == MovementMode::Idle) {
            landedAt = rig.elapsed - start;
            EXPECT_EQ(rig.movement.pos.x, 1792);
            EXPECT_EQ(rig.movement.pos.y, 952);
            EXPECT_EQ(rig.clip(), "fly");
            EXPECT_EQ(rig.player.getState().frameIndex, 3); // the exit frame
        }
    });
    // Also fails if the character never landed, since landedAt would still be -1.
    EXPECT_NEAR(landedAt, 4, kFrame + 1e-9);
    // The arc peaks at half the height of the work area, capped at 180 px (plus one frame of
    // gravity between the behaviour's placements).
    EXPECT_GE(peakY, 952 - 180);
    EXPECT_LE(peakY, 952 - 180 + 1);
    // Landing does not end the pose: it stays active through the exit frame, about 4.7 s in all.
    EXPECT_NEAR(took, 4 + 0.7, 2 * kFrame); // then the 0.7 s exit frame
    EXPECT_EQ(rig.clip(), "idle");
    EXPECT_FALSE(rig.movement.facingLeft);
}

TEST(PoseMotion, PanicDashRunsItsDistanceAtRunningSpeed) {
    // Draws of 0.25: direction left, distance 145 px, at 150 px/s.
    Rig rig({"panic"}, 0, std::make_unique<ConstantRandom>(0.25));
    rig.movement.pos = {800, 952};
    ASSERT_TRUE(rig.behavior.triggerPose("panic"));
    EXPECT_TRUE(rig.movement.facingLeft);
    // One step is taken before looking at the movement mode; the kFrame added below puts that step
    // back into the measured time.
    rig.step();
    EXPECT_EQ(rig.movement.moveMode, MovementMode::Walking);
    const double took = runUntilPoseEnds(rig, 5) + kFrame;
    EXPECT_NEAR(took, 145.0 / 150, kFrame + 1e-9);
    // 800 - 145 = 655, met exactly: the dash stops on its target and does not overshoot by part of
    // a frame.
    EXPECT_EQ(rig.movement.pos.x, 655);
    EXPECT_EQ(rig.movement.moveMode, MovementMode::Idle);
    EXPECT_EQ(rig.clip(), "idle");
}

TEST(PoseMotion, EdgePosesPlayAtTheEdgeOrWalkToTheNearerOneFirst) {
    struct Row {
        const char* pose;
        double startX;
        EdgeSide side;
        double approachSeconds; // 0: plays at once
        double playSeconds;     // after it reached the edge
        double peakLift;        // how high it climbs
    };
    // The start decides the side. From 1000 the right edge is 792 px away and the left one 1000,
    // so peek walks right for 792 / 70 = 11.3 s; from 400 climb walks left for 400 / 70 = 5.7 s.
    // The playing time is the same with and without an approach.
    const Row rows[] = {
        {"climb", 0, EdgeSide::Left, 0, 4 + 0.7, 220},
        {"peek", 1792, EdgeSide::Right, 0, 0.5 + 0.45 + 0.55 + 0.7, 0},
        {"peek", 1000, EdgeSide::Right, 792.0 / 70, 2.2, 0},
        {"climb", 400, EdgeSide::Left, 400.0 / 70, 4.7, 220},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.pose) + " from " + std::to_string(row.startX));
        Rig rig({"climb", "peek"}, 6);
        rig.autonomous = false;
        rig.movement.pos = {row.startX, 952};
        ASSERT_TRUE(rig.behavior.triggerPose(row.pose));
        const bool approaches = row.approachSeconds > 0;
        EXPECT_EQ(rig.behavior.isActivePoseApproaching(), approaches);
        double arrivedAfter = 0;
        if (approaches) {
            EXPECT_EQ(rig.clip(), "walk");
            EXPECT_FALSE(rig.behavior.activeEdgeSide());
            // The 30 s limit leaves room for the longest approach, about 11.3 s. The rig is new
            // for each row, so its elapsed time is the approach time.
            rig.run(30, [&] { return rig.behavior.isActivePoseApproaching(); });
            arrivedAfter = rig.elapsed;
            EXPECT_NEAR(arrivedAfter, row.approachSeconds, kFrame + 1e-9);
        }
        EXPECT_EQ(rig.clip(), row.pose);
        EXPECT_EQ(rig.behavior.activeEdgeSide(), row.side);
        EXPECT_EQ(rig.movement.facingLeft, row.side == EdgeSide::Left);
        const double edgeX = row.side == EdgeSide::Left ? 0 : 1792;
        double peak = 952;
        const double took = runUntilPoseEnds(rig, 20, [&] {
            peak = std::min(peak, rig.movement.pos.y);
            // x must stay exactly on the edge for the whole pose; only y may change.
            EXPECT_EQ(rig.movement.pos.x, edgeX);
        });
        EXPECT_NEAR(took, row.playSeconds, 2 * kFrame);
        // For climb the highest point is 952 - 220 = 732; peek must not leave the ground.
        EXPECT_NEAR(952 - peak, row.peakLift, 1.0);
        EXPECT_EQ(rig.clip(), "idle");
        EXPECT_EQ(rig.movement.pos.y, 952);
    }
}

TEST(PoseMotion, ADragDuringTheApproachCancelsTheEdgePoseAndSnoozesItForAnHour) {
    Rig rig({"climb"}, 6);
    rig.movement.pos = {400, 952};
    ASSERT_TRUE(rig.behavior.triggerPose("climb"));
    rig.run(2);
    ASSERT_TRUE(rig.behavior.isActivePoseApproaching());
    // What the runtime does when a drag starts.
    rig.behavior.snoozePose(*rig.behavior.activePoseId());
    // Has to follow the snooze: interrupting clears the active pose, and the snooze reads its id
    // from there.
    rig.behavior.interrupt();
    rig.movement.setPosition(rig.movement.pos, MovementMode::Held);
    EXPECT_FALSE(rig.behavior.activePoseId());
    EXPECT_EQ(rig.clip(), "idle");
    // Two seconds at 70 px/s bring it from 400 to about 260, and the cancelled pose leaves it
    // there.
    EXPECT_NEAR(rig.movement.pos.x, 400 - 2 * 70, 2);
    EXPECT_FALSE(rig.behavior.triggerPose("climb"));
    // 3,599 s after the snooze the pose is still refused; one more second makes exactly an hour,
    // and it is accepted again.
    rig.clock.advance(3'599'000);
    EXPECT_FALSE(rig.behavior.triggerPose("climb"));
    rig.clock.advance(1'000);
    EXPECT_TRUE(rig.behavior.triggerPose("climb"));
}

TEST(PoseMotion, ALoopingPoseEndsAfterItsDurationThroughItsExitFrames) {
    // Draws of 0.5: a stationary pose lasts 3 + 2 * 0.5 = 4 s.
    Rig rig({"laugh"}, 0, std::make_unique<ConstantRandom>(0.5));
    rig.autonomous = false;
    ASSERT_TRUE(rig.behavior.triggerPose("laugh"));
    std::vector<int> frames;
    // Notes a frame only when it differs from the last one noted, which turns the samples into the
    // order of steps. The third pass reaches frame 1 at 3.4 s and frame 2 at 3.88 s, so a run of
    // 3.9 s ends just after the ninth entry.
    rig.run(3.9, [&] {
        const int f = rig.player.getState().frameIndex;
        if (frames.empty() || frames.back() != f) {
            frames.push_back(f);
        }
        return true;
    });
    // Steps 0.4, 0.48, 0.42, 0.6, then back to the second step.
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 1, 2, 3, 1, 2}));
    // Now at 4.1 s. The loop alone would show frame 2 until 4.3 s, so frame 3 proves that the end
    // of the duration cut the loop short and went to the exit.
    rig.run(0.2);
    EXPECT_EQ(rig.clip(), "laugh");
    EXPECT_EQ(rig.player.getState().frameIndex, 3);
    EXPECT_EQ(rig.player.priority(), NORMAL);
    EXPECT_TRUE(rig.behavior.activePoseId());
    // At 4.85 s the exit is over as well, and only then does the active pose clear.
    rig.run(0.75);
    EXPECT_EQ(rig.clip(), "idle");
    EXPECT_EQ(rig.player.priority(), AMBIENT);
    EXPECT_FALSE(rig.behavior.activePoseId());
}

} // namespace
