/*
 * Plays a whole visit frame by frame: the roaming avatar clears off the nearer edge, the visitor
 * peeks in, walks to its place and presents, then departs so that the roamer can be restored and
 * walk back. The rig stands in for the outside world, reporting avatars as loaded and ending the
 * announcement. Tests start a handover, step it to a stage and compare stage lengths, positions
 * and entrances with figures worked out from speeds and distances. With the rig's flags off, a
 * wait or the presentation lasts until the test or a timeout ends it.
 */
#include "edge_steps.h"
#include "support/page_log_capture.h"
#include "ui/companion/edges/avatar_handover.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace tiko::ui;
using namespace tiko::test;

namespace {

constexpr char kVisitorLate[] = "Visiting avatar is taking too long; going on without it";
constexpr char kRoamerLate[] = "Roaming avatar is taking too long; bringing it back anyway";

// A handover at a walking speed of 100 px/s, driven at 60 Hz. Unless told otherwise, avatars
// load at once and the announcement ends as soon as it starts.
struct HandoverRig {
    // Declared before the handover, which takes it in its constructor: members are built in this
    // order, so the log already exists then and is destroyed after the handover.
    PageLogCapture log;
    AvatarHandover handover{log};
    bool swapsComplete = true;
    bool leaveWhenPresent = true;

    HandoverRig() { handover.setSpeed(100); }

    // Where the sprite really is: the drawn position plus the part slid beyond the edge.
    double virtualX() const {
        // The drawn position stays at the edge while the sprite slides through it, so x alone
        // would seem to stand still. The offset is signed and counted in sprite widths: x 0 with
        // offset -1 gives -128, one whole sprite beyond the left edge.
        return handover.position().x + handover.entrance().value_or(Entrance{}).offset * 128;
    }
    HandoverStage step() {
        handover.update(kFrame, kWork, kSprite);
        // Read once, so a stage entered by the reply below is not answered in the same frame. A
        // swap that completes at once begins and ends within one step, so Swapping and Restoring
        // show up in traces only with swapsComplete off.
        const HandoverStage stage = handover.stage();
        if (swapsComplete &&
            (stage == HandoverStage::Swapping || stage == HandoverStage::Restoring)) {
            handover.avatarReady();
        }
        if (leaveWhenPresent && stage == HandoverStage::Present) {
            handover.leave();
        }
        return handover.stage();
    }
    // Tests the stage before stepping, so a stage already running costs no time. The limit of a
    // simulated minute ends a stuck run; a failed ASSERT returns from this helper only, not from
    // the calling test.
    void runUntil(HandoverStage stage) {
        for (double t = 0; handover.stage() != stage; t += kFrame) {
            ASSERT_LT(t, 60) << "never reached " << toString(stage);
            step();
        }
    }
    // Starts a handover from x 300 and drives it into `stage`, ending each wait and the
    // announcement at once on the way, but not in `stage` itself.
    void reach(HandoverStage stage) {
        // Both automatic replies stay off afterwards, so a later step cannot push the handover out
        // of the stage the test asked for.
        swapsComplete = false;
        leaveWhenPresent = false;
        if (stage == HandoverStage::Idle) {
            return;
        }
        handover.start(300, kWork, kSprite);
        for (double t = 0; handover.stage() != stage; t += kFrame) {
            ASSERT_LT(t, 60) << "never reached " << toString(stage);
            // A reply changes the stage without a frame passing, yet t still advances, which keeps
            // the loop bounded.
            const HandoverStage now = handover.stage();
            if (now == HandoverStage::Swapping || now == HandoverStage::Restoring) {
                handover.avatarReady();
            } else if (now == HandoverStage::Present) {
                handover.leave();
            } else {
                step();
            }
        }
    }
    std::vector<Span<HandoverStage>> trace(double seconds) {
        return traceStages<HandoverStage>(handover.stage(), seconds, [this] { return step(); });
    }
};

TEST(AvatarHandover, WalksOffTheNearerEdgeLetsTheVisitorInAndWalksBack) {
    struct Row {
        double anchor;
        EdgeSide side;
        double off;   // one sprite width beyond the edge
        double inner; // 18 px inside it
    };
    const Row rows[] = {{300, EdgeSide::Left, -128, 18}, {1500, EdgeSide::Right, 1920, 1774}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.anchor);
        HandoverRig rig;
        rig.leaveWhenPresent = false;
        rig.handover.start(row.anchor, kWork, kSprite);
        EXPECT_TRUE(rig.handover.isActive());
        EXPECT_EQ(rig.handover.side(), row.side);
        EXPECT_TRUE(rig.handover.facesOutward());
        // After the peek half the sprite is in sight: on the left -128 + 64 = -64. Arriving then
        // covers the 82 px to 18 at 70 px/s, about 1.17 s.
        const double peekedX = row.off - outwardSign(row.side) * 64;
        // Clearing from 300 to -128 is 428 px at 240 px/s, about 1.78 s. The 20 seconds exceed all
        // these stages together, and Present then keeps running because nothing calls leave().
        expectSpans(rig.trace(20), {{HandoverStage::Clearing, std::abs(row.off - row.anchor) / 240},
                                    {HandoverStage::Peeking, 1.1}, // the avatar was ready at once
                                    {HandoverStage::Arriving, std::abs(row.inner - peekedX) / 70},
                                    {HandoverStage::Present, 0}});
        EXPECT_TRUE(rig.handover.isPresenting());
        EXPECT_FALSE(rig.handover.facesOutward());
        EXPECT_EQ(rig.handover.position(), (Point{row.inner, 912}));
        expectEntrance(rig.handover.entrance(), Entrance{});

        rig.handover.leave();
        // Going off again is 146 px at 160 px/s, about 0.91 s, and the way back 428 px at 100
        // px/s, 4.28 s.
        expectSpans(rig.trace(30),
                    {{HandoverStage::Departing, std::abs(row.off - row.inner) / 160},
                     {HandoverStage::Returning, std::abs(row.anchor - row.off) / 100},
                     {HandoverStage::Idle, 0}});
        EXPECT_FALSE(rig.handover.isActive());
        EXPECT_EQ(rig.handover.position(), (Point{row.anchor, 912}));
        EXPECT_FALSE(rig.handover.entrance());
        EXPECT_TRUE(rig.log.lines.empty());
    }
}

TEST(AvatarHandover, EachStageKeepsItsOwnPace) {
    struct Row {
        HandoverStage stage;
        double pace; // times the walking speed
        bool outward;
    };
    const Row rows[] = {{HandoverStage::Clearing, 2.4, true},
                        {HandoverStage::Arriving, 0.7, false},
                        {HandoverStage::Departing, 1.6, true},
                        {HandoverStage::Returning, 1, false}};
    for (const double speed : {100.0, 45.0}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(toString(row.stage)) + " " + std::to_string(speed));
            HandoverRig rig;
            rig.handover.setSpeed(speed);
            rig.handover.setSpeed(0); // ignored
            rig.handover.start(900, kWork, kSprite);
            rig.runUntil(row.stage);
            EXPECT_EQ(rig.handover.facesOutward(), row.outward);
            // Measured on the real position, since arriving begins and departing ends partly
            // beyond the edge. One frame of clearing at speed 100 is 240 / 60 = 4 px.
            const double before = rig.virtualX();
            rig.step();
            // A frame that crossed into another stage would mix two paces and make the distance
            // below meaningless.
            ASSERT_EQ(rig.handover.stage(), row.stage);
            EXPECT_NEAR(std::abs(rig.virtualX() - before), speed * row.pace * kFrame, 1e-9);
        }
    }
}

TEST(AvatarHandover, PeeksHalfASpriteInTiltedTowardTheScreen) {
    struct Row {
        double anchor;
        double tilt;
    };
    for (const Row& row : {Row{300, 10}, Row{1500, -10}}) {
        HandoverRig rig;
        rig.handover.start(row.anchor, kWork, kSprite);
        rig.runUntil(HandoverStage::Peeking);
        const double sign = row.tilt > 0 ? -1 : 1;
        expectEntrance(rig.handover.entrance(), Entrance{sign, row.tilt});
        // Updates directly, because the time must be exact: 0.55 s is half of the peek, and the
        // offset has gone half the way from 1 to 0.5. The tilt holds for the whole peek and is
        // gone once arriving begins.
        rig.handover.update(0.55, kWork, kSprite);
        expectEntrance(rig.handover.entrance(), Entrance{sign * 0.75, row.tilt});
        rig.handover.update(0.55, kWork, kSprite);
        EXPECT_EQ(rig.handover.stage(), HandoverStage::Arriving);
        expectEntrance(rig.handover.entrance(), Entrance{sign * 0.5, 0});
    }
}

TEST(AvatarHandover, AnAvatarThatNeverLoadsHoldsTheHandoverUpForSixSeconds) {
    HandoverRig rig;
    rig.swapsComplete = false;
    rig.handover.start(300, kWork, kSprite);
    rig.runUntil(HandoverStage::Swapping);
    // The half second beyond the timeout is shorter than the 1.1 s peek, so the trace ends while
    // Peeking still runs.
    expectSpans(rig.trace(6.5), {{HandoverStage::Swapping, 6}, {HandoverStage::Peeking, 0}});
    ASSERT_EQ(rig.log.lines.size(), 1U);
    EXPECT_EQ(rig.log.levels[0], PageLogLevel::Warn);
    EXPECT_TRUE(rig.log.contains(kVisitorLate));

    // The presentation still ends by itself here, as only the swap replies are off. The wait for
    // the roamer therefore begins with the sprite wholly beyond the left edge.
    rig.runUntil(HandoverStage::Restoring);
    EXPECT_DOUBLE_EQ(rig.virtualX(), -128);
    expectSpans(rig.trace(6.5), {{HandoverStage::Restoring, 6}, {HandoverStage::Returning, 0}});
    ASSERT_EQ(rig.log.lines.size(), 2U);
    EXPECT_TRUE(rig.log.contains(kRoamerLate));
}

// leave() ends the presentation from wherever the handover is; avatarReady() only ends a wait.
TEST(AvatarHandover, LeaveAndAvatarReadyFromEachStage) {
    struct Row {
        HandoverStage from;
        HandoverStage afterLeave;
        HandoverStage afterReady;
    };
    // Leaving in Swapping goes straight to Restoring because the sprite is already beyond the
    // edge; where some of it may still be in sight it has to depart first. Repeating leave() in
    // Departing or Restoring changes nothing.
    const Row rows[] = {
        {HandoverStage::Idle, HandoverStage::Idle, HandoverStage::Idle},
        {HandoverStage::Clearing, HandoverStage::Departing, HandoverStage::Clearing},
        {HandoverStage::Swapping, HandoverStage::Restoring, HandoverStage::Peeking},
        {HandoverStage::Peeking, HandoverStage::Departing, HandoverStage::Peeking},
        {HandoverStage::Arriving, HandoverStage::Departing, HandoverStage::Arriving},
        {HandoverStage::Present, HandoverStage::Departing, HandoverStage::Present},
        {HandoverStage::Departing, HandoverStage::Departing, HandoverStage::Departing},
        {HandoverStage::Restoring, HandoverStage::Restoring, HandoverStage::Returning},
        {HandoverStage::Returning, HandoverStage::Departing, HandoverStage::Returning},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(toString(row.from));
        HandoverRig leaving;
        leaving.reach(row.from);
        leaving.handover.leave();
        EXPECT_EQ(leaving.handover.stage(), row.afterLeave);

        // Needs a second rig, as leave() may have moved the first one out of the stage under test.
        HandoverRig ready;
        ready.reach(row.from);
        ready.handover.avatarReady();
        EXPECT_EQ(ready.handover.stage(), row.afterReady);
    }
}

TEST(AvatarHandover, LeaveWhileTheVisitorLoadsWaitsAFreshSixSecondsForTheRoamer) {
    HandoverRig rig;
    rig.swapsComplete = false;
    rig.handover.start(300, kWork, kSprite);
    rig.runUntil(HandoverStage::Swapping);
    // 240 frames are 4 s of the visitor's wait. If the clock carried over, Restoring would end
    // after 2 s instead of 6.
    for (int i = 0; i < 240; ++i) {
        rig.step();
    }
    rig.handover.leave();
    expectSpans(rig.trace(7), {{HandoverStage::Restoring, 6}, {HandoverStage::Returning, 0}});
    EXPECT_FALSE(rig.log.contains(kVisitorLate));
    EXPECT_TRUE(rig.log.contains(kRoamerLate));
}

TEST(AvatarHandover, ReturnsToWhereItStoodKeptOnTheScreen) {
    struct Row {
        double anchor;
        Rect workOnReturn;
        double back;
    };
    // The way back ends at the anchor clamped to the range of the current work area: with a width
    // of 1280 the last x is 1280 - 128 = 1152, so 1500 is cut to that.
    const Row rows[] = {
        {1900, kWork, 1792}, // stood beyond the walkable range
        {-50, kWork, 0},
        {1500, Rect{0, 0, 1280, 1040}, 1152}, // the work area shrank meanwhile
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.anchor);
        HandoverRig rig;
        rig.handover.start(row.anchor, kWork, kSprite);
        rig.runUntil(HandoverStage::Returning);
        for (double t = 0; rig.handover.stage() != HandoverStage::Idle; t += kFrame) {
            ASSERT_LT(t, 60);
            // Bypasses step(), which would pass kWork and hide the change of work area.
            rig.handover.update(kFrame, row.workOnReturn, kSprite);
        }
        EXPECT_DOUBLE_EQ(rig.handover.position().x, row.back);
    }
}

TEST(AvatarHandover, ResetEndsItWhereTheCharacterIsDrawn) {
    HandoverRig rig;
    rig.handover.start(300, kWork, kSprite);
    rig.runUntil(HandoverStage::Peeking);
    // Peeking on the left draws the sprite at x 0 and slides it out by its offset. Reset drops the
    // entrance but keeps the drawn x, so the character ends at 0, neither at -128 nor back at 300.
    rig.handover.reset();
    EXPECT_FALSE(rig.handover.isActive());
    EXPECT_FALSE(rig.handover.entrance());
    EXPECT_FALSE(rig.handover.update(1, kWork, kSprite));
    EXPECT_EQ(rig.handover.position(), (Point{0, 912}));
}

} // namespace
