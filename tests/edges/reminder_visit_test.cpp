/*
 * Drives a ReminderVisit along its timeline and checks stage, position and entrance at known
 * moments. After start(), time alone carries the visit through Peek and Enter to Present, where it
 * waits; leave() then starts Exit, and time again carries it through Hide to Hidden. The helpers
 * either step it frame by frame or jump there with one large update. Expected places are written
 * for the left edge and mirrored for the right.
 */
#include "edge_steps.h"
#include "ui/companion/edges/reminder_visit.h"

#include <gtest/gtest.h>
#include <string>

using namespace tiko::ui;
using namespace tiko::test;

namespace {

// Advances the visit itself, one kFrame per step, so a second trace carries on from where the
// first one stopped.
std::vector<Span<VisitStage>> trace(ReminderVisit& visit, double seconds) {
    return traceStages<VisitStage>(visit.stage(), seconds, [&] {
        visit.update(kFrame);
        return visit.stage();
    });
}

TEST(ReminderVisit, PeeksInStaysUntilToldToLeaveAndSlipsOut) {
    for (const EdgeSide side : {EdgeSide::Left, EdgeSide::Right}) {
        SCOPED_TRACE(side == EdgeSide::Left ? "left" : "right");
        ReminderVisit visit;
        EXPECT_FALSE(visit.entrance()); // hidden: not drawn at all
        visit.start(side);
        EXPECT_EQ(visit.side(), side);
        // Peek and Enter take 1.6 + 1.1 = 2.7 seconds, so ending a 30 second trace in Present
        // shows that the visit never leaves by itself.
        expectSpans(trace(visit, 30),
                    {{VisitStage::Peek, 1.6}, {VisitStage::Enter, 1.1}, {VisitStage::Present, 0}});
        EXPECT_FALSE(visit.facesOutward());
        visit.leave();
        EXPECT_TRUE(visit.facesOutward());
        expectSpans(trace(visit, 5),
                    {{VisitStage::Exit, 0.9}, {VisitStage::Hide, 0.35}, {VisitStage::Hidden, 0}});
    }
}

// Smoothstep: gives 0 at 0, 0.5 at 0.5 and 1 at 1, with a slow start and end.
double eased(double t) {
    return t * t * (3 - 2 * t);
}

// A visit `t` seconds after it started or, when `leaving`, after it was told to leave.
ReminderVisit visitAfter(EdgeSide side, bool leaving, double t) {
    ReminderVisit visit;
    visit.start(side);
    if (leaving) {
        // Three seconds is past the 2.7 second arrival, so the visit is in Present and `t` counts
        // from leave() alone.
        visit.update(3);
        visit.leave();
    }
    visit.update(t);
    return visit;
}

// Written for the left side and mirrored for the right; each row is one update from the start
// of the arrival or of the leaving.
TEST(ReminderVisit, SlidesThroughTheEdgeOnBothSides) {
    struct Row {
        bool leaving;
        double t;
        VisitStage stage;
        double x;
        std::optional<Entrance> entrance;
    };
    // The slide between x 0 and x 18 is eased: halfway through Enter (0.55 of 1.1) or Exit (0.45
    // of 0.9) gives 9, while 0.225 into Enter gives only about 1.95.
    const Row rows[] = {
        {false, 0, VisitStage::Peek, 0, Entrance{-1, 10}},
        {false, 0.65, VisitStage::Peek, 0, Entrance{-0.52, 10}},
        {false, 1.6 + 0.225, VisitStage::Enter, 18 * eased(0.225 / 1.1), Entrance{-0.26, 0}},
        {false, 1.6 + 0.55, VisitStage::Enter, 9, Entrance{0, 0}},
        {false, 3, VisitStage::Present, 18, Entrance{}},
        {true, 0, VisitStage::Exit, 18, Entrance{}},
        {true, 0.45, VisitStage::Exit, 9, Entrance{}},
        {true, 0.9 + 0.175, VisitStage::Hide, 0, Entrance{-0.5, 0}},
        {true, 1.5, VisitStage::Hidden, 0, std::nullopt},
    };
    for (const EdgeSide side : {EdgeSide::Left, EdgeSide::Right}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(side == EdgeSide::Left ? "left " : "right ") +
                         (row.leaving ? "leaving " : "arriving ") + std::to_string(row.t));
            const ReminderVisit visit = visitAfter(side, row.leaving, row.t);
            ASSERT_EQ(visit.stage(), row.stage);
            const Point at = visit.position(kWork, kSprite);
            EXPECT_NEAR(at.x, side == EdgeSide::Left ? row.x : mirrored(row.x), 1e-9);
            EXPECT_EQ(at.y, 912);
            expectEntrance(visit.entrance(),
                           side == EdgeSide::Left ? row.entrance : mirrored(row.entrance));
        }
    }
}

TEST(ReminderVisit, LeaveStartsTheExitOnlyFromTheScreen) {
    struct Row {
        double after; // seconds since start, or since leave when `left`
        bool left;
        VisitStage stage;
        VisitStage afterLeave;
    };
    // Each time falls inside its stage: 2 lies between 1.6 and 2.7 after the start, and 1.0 lies
    // between 0.9 and 1.25 after leave().
    const Row rows[] = {
        {0.5, false, VisitStage::Peek, VisitStage::Exit},
        {2, false, VisitStage::Enter, VisitStage::Exit},
        {5, false, VisitStage::Present, VisitStage::Exit},
        {0.5, true, VisitStage::Exit, VisitStage::Exit},
        {1.0, true, VisitStage::Hide, VisitStage::Hide},
        {2, true, VisitStage::Hidden, VisitStage::Hidden},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(toString(row.stage));
        ReminderVisit visit = visitAfter(EdgeSide::Right, row.left, row.after);
        ASSERT_EQ(visit.stage(), row.stage);
        const Point at = visit.position(kWork, kSprite);
        const std::optional<Entrance> entrance = visit.entrance();
        visit.leave();
        EXPECT_EQ(visit.stage(), row.afterLeave);
        if (row.left) { // already leaving: it goes on where it was, never back inside
            EXPECT_EQ(visit.position(kWork, kSprite), at);
            expectEntrance(visit.entrance(), entrance);
        }
    }
}

TEST(ReminderVisit, ResetHidesItAtOnce) {
    ReminderVisit visit;
    visit.start(EdgeSide::Left);
    visit.update(3);
    visit.reset();
    EXPECT_EQ(visit.stage(), VisitStage::Hidden);
    EXPECT_FALSE(visit.entrance());
    // Once hidden, update() reports false however long the step is.
    EXPECT_FALSE(visit.update(10));
}

} // namespace
