/*
 * Checks the arithmetic that places a character on a work area: the range its left edge can walk,
 * the inner points beside each edge, the ground height and the nearer side. The stepping functions
 * turn a progress from 0 to 1 into an x between the edge and the inner point. Each table also
 * holds inputs outside the normal range, which must be clamped.
 */
#include "ui/companion/edges/edge_geometry.h"

#include <gtest/gtest.h>

using namespace tiko::ui;

namespace {

TEST(EdgeGeometry, InsetShrinksToHalfTheWalkableWidthAndTheGroundStaysOnScreen) {
    struct Row {
        const char* name;
        Rect work;
        Size companion;
        double left, right, inset, innerLeft, innerRight, groundY;
    };
    // Right is the work area's end less the character's width: 1920 + 1280 - 100 = 3100. The inset
    // is 18 or half the walkable width, whichever is less, so the inner points meet at 36 px and
    // never cross. In the last row both edges fall together at 50, and the ground, 10 + 100 - 128
    // = -18, is held at the top, 10.
    const Row rows[] = {
        {"full screen", {0, 0, 1920, 1040}, {128, 128}, 0, 1792, 18, 18, 1774, 912},
        {"second monitor", {1920, 20, 1280, 1000}, {100, 150}, 1920, 3100, 18, 1938, 3082, 870},
        {"36 px to walk", {0, 0, 164, 300}, {128, 128}, 0, 36, 18, 18, 18, 172},
        {"20 px to walk", {0, 0, 148, 300}, {128, 128}, 0, 20, 10, 10, 10, 172},
        {"narrower than the character", {50, 10, 100, 100}, {128, 128}, 50, 50, 0, 50, 50, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const EdgeGeometry g(row.work, row.companion);
        EXPECT_DOUBLE_EQ(g.left(), row.left);
        EXPECT_DOUBLE_EQ(g.right(), row.right);
        EXPECT_DOUBLE_EQ(g.edge(EdgeSide::Left), row.left);
        EXPECT_DOUBLE_EQ(g.edge(EdgeSide::Right), row.right);
        EXPECT_DOUBLE_EQ(g.inset(), row.inset);
        EXPECT_DOUBLE_EQ(g.inner(EdgeSide::Left), row.innerLeft);
        EXPECT_DOUBLE_EQ(g.inner(EdgeSide::Right), row.innerRight);
        EXPECT_DOUBLE_EQ(g.groundY(), row.groundY);
    }
}

TEST(EdgeGeometry, NearerSideSplitsTheWalkableRangeInTheMiddle) {
    const EdgeGeometry g({0, 0, 1920, 1040}, {128, 128}); // walks 0..1792
    struct Row {
        double x;
        EdgeSide side;
    };
    const Row rows[] = {{-40, EdgeSide::Left},
                        {896, EdgeSide::Left}, // a tie goes left
                        {896.5, EdgeSide::Right},
                        {2000, EdgeSide::Right}};
    for (const Row& row : rows) {
        EXPECT_EQ(g.nearerSide(row.x), row.side) << row.x;
    }
}

TEST(EdgeGeometry, SteppingInEasesAndSteppingOutKeepsAnEvenPace) {
    const EdgeGeometry g({0, 0, 1920, 1040}, {128, 128});
    struct Row {
        double progress, in, out;
    };
    // At a quarter, easing in gives 0.25 * 0.25 * 2.5 = 0.15625 of the 18 px, while the even way
    // out has 13.5 px left. Progress -1 and 2 act as 0 and 1.
    const Row rows[] = {{-1, 0, 18}, {0, 0, 18}, {0.25, 18 * 0.15625, 13.5},
                        {0.5, 9, 9}, {1, 18, 0}, {2, 18, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.progress);
        EXPECT_NEAR(g.steppingIn(EdgeSide::Left, row.progress), row.in, 1e-9);
        EXPECT_NEAR(g.steppingOut(EdgeSide::Left, row.progress), row.out, 1e-9);
        EXPECT_NEAR(g.steppingIn(EdgeSide::Right, row.progress), 1792 - row.in, 1e-9);
        EXPECT_NEAR(g.steppingOut(EdgeSide::Right, row.progress), 1792 - row.out, 1e-9);
    }
}

} // namespace
