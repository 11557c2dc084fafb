#include "monitor_fixtures.h"
#include "ui/companion/monitors/crossing_geometry.h"
#include "ui/companion/monitors/display_topology.h"

#include <gtest/gtest.h>

using namespace tiko::ui;
using namespace tiko::test;

namespace {

constexpr Size kBox{128, 128};

// A logical pixel of a scale 2 display is two physical ones, so a move across a top or bottom
// edge has to keep the physical x, not the logical one; across a side edge it lands on the
// destination's ground.
TEST(CrossingGeometry, MovesBetweenScalesComeOutAtTheSamePhysicalSpot) {
    // P: scale 1, 1920 × 1080 with a 40 px task bar: walks 0..1792, ground 912.
    // U: scale 2 above P from physical x 960: logical 960..2240 × -720..0, ground -128.
    const auto stacked = laidOut(
        {monitor("P", {0, 0, 1920, 1080}, 1, 40), monitor("U", {960, -1440, 2560, 1440}, 2)});
    // R: scale 2 right of P: logical 1920..3200 × 0..720 with a 40 px task bar, ground 552.
    const auto sideBySide = laidOut(
        {monitor("P", {0, 0, 1920, 1080}, 1, 40), monitor("R", {1920, 0, 2560, 1440}, 2, 80)});
    struct Row {
        const char* name;
        const std::vector<DisplayInfo>& displays;
        std::size_t from;
        LinkDirection direction;
        Point at;
        double walkX;
        Point landing;
        bool sameSpot; // the landing is physically above or below where it jumped
    };
    const Row rows[] = {
        {"up onto scale 2", stacked, 0, LinkDirection::Up, {1500, 912}, 1500, {1230, -128}, true},
        {"up from left of the shared edge",
         stacked,
         0,
         LinkDirection::Up,
         {300, 912},
         960,
         {960, -128},
         true},
        {"down onto scale 1", stacked, 1, LinkDirection::Down, {1100, -128}, 1100, {1240, 0}, true},
        // Logical 1440..1920 of U is still inside the shared logical range but lies physically
        // right of P: walk only as far as P reaches, then land at P's right end.
        {"down from beyond what lies above scale 1",
         stacked,
         1,
         LinkDirection::Down,
         {2000, -128},
         1440,
         {1792, 0},
         false},
        {"right onto scale 2",
         sideBySide,
         0,
         LinkDirection::Right,
         {600, 912},
         1792,
         {1920, 552},
         false},
        {"left onto scale 1",
         sideBySide,
         1,
         LinkDirection::Left,
         {2500, 552},
         1920,
         {1792, 912},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DisplayTopology topology(row.displays);
        const DisplayInfo& from = row.displays[row.from];
        const bool vertical =
            row.direction == LinkDirection::Up || row.direction == LinkDirection::Down;
        const DisplayLink* link =
            topology.linkIn(from.id, row.direction, vertical ? row.at.x : row.at.y);
        ASSERT_NE(link, nullptr);
        const DisplayInfo& to = *topology.byId(link->to);
        const double walkX = walkTargetX(*link, from, to, row.at, kBox);
        EXPECT_EQ(walkX, row.walkX);
        const Point landing = landingPoint(*link, from, to, {walkX, row.at.y}, kBox);
        EXPECT_EQ(landing, row.landing);
        if (row.sameSpot) {
            EXPECT_EQ(logicalToPhysical(row.displays, {walkX, row.at.y}).x,
                      logicalToPhysical(row.displays, landing).x);
        }
    }
}

TEST(CrossingGeometry, LandingStaysInsideASmallDestination) {
    // The destination is narrower than the shared edge suggests and hardly taller than the
    // character: the landing is pulled into its walkable area.
    const DisplayInfo from = display("A", {0, 0, 1920, 1080}, 40);
    const DisplayInfo to = display("B", {1920, 0, 100, 100});
    const DisplayLink link{"A", "B", LinkDirection::Right, 0, 100, true};
    EXPECT_EQ(landingPoint(link, from, to, {1792, 912}, kBox), (Point{1920, 0}));
    // Walking to its right end cannot go left of its left end.
    const DisplayLink onward{"B", "C", LinkDirection::Right, 0, 100, true};
    EXPECT_EQ(walkTargetX(onward, to, from, {1920, 0}, kBox), 1920);
}

} // namespace
