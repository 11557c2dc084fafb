/*
 * Checks how DisplayTopology turns display rectangles into directed links, and how a link is then
 * looked up and crossed. The link tests compare the whole vector from allLinks(), so a missing,
 * extra or reordered link fails. The lookup test drives linkIn() with coordinates along one edge,
 * and the crossing test feeds a hand-made link to crossingPoint(). Tests share no state, only the
 * small link builders.
 */
#include "monitor_fixtures.h"
#include "ui/companion/monitors/display_topology.h"

#include <gtest/gtest.h>
#include <optional>

using namespace tiko::ui;
using namespace tiko::test;

namespace {

constexpr auto kUp = LinkDirection::Up;
constexpr auto kDown = LinkDirection::Down;
constexpr auto kLeft = LinkDirection::Left;
constexpr auto kRight = LinkDirection::Right;

// A link over a shared edge. The range start..end runs along that edge in desktop coordinates, so
// it holds x values for Up and Down and y values for Left and Right.
DisplayLink touching(std::string from, std::string to, LinkDirection d, double start, double end) {
    return {std::move(from), std::move(to), d, start, end, true};
}

// A link over a gap. With no shared edge to measure, the rows below expect the target's full side
// as the range: a display at y 100 with height 1080 gives 100..1180.
DisplayLink apart(std::string from, std::string to, LinkDirection d, double start, double end) {
    return {std::move(from), std::move(to), d, start, end, false};
}

TEST(DisplayTopology, LinksEveryDisplayAcrossSharedEdgesElseToTheNearestCentre) {
    struct Row {
        const char* name;
        std::vector<DisplayInfo> displays;
        std::vector<DisplayLink> links; // in the order they are made
    };
    const Rect a{0, 0, 1920, 1080};
    // Touching ranges are the overlap of both sides: P spans x 0..1920 and U 1120..3040, which
    // leaves 1120..1920. Without contact the larger centre distance picks the direction. In the
    // far display row C's centre is (5400, 2300) and B's (2880, 540), so 2520 across beats 1760
    // down and C links left. In the laid out rows a monitor 2560 px wide at scale 2 covers 1280
    // logical units, here x 960..2240.
    const Row rows[] = {
        {"one display", {display("A", a)}, {}},
        {"side by side",
         {display("A", a), display("B", {1920, 0, 1920, 1080})},
         {touching("A", "B", kRight, 0, 1080), touching("B", "A", kLeft, 0, 1080)}},
        {"stacked",
         {display("A", a), display("B", {0, 1080, 1920, 1080})},
         {touching("A", "B", kDown, 0, 1920), touching("B", "A", kUp, 0, 1920)}},
        {"above the primary, sharing 800 px of its top",
         {display("P", a), display("U", {1120, -1080, 1920, 1080})},
         {touching("P", "U", kUp, 1120, 1920), touching("U", "P", kDown, 1120, 1920)}},
        {"2 px apart still touch",
         {display("A", a), display("B", {1922, 100, 1920, 1080})},
         {touching("A", "B", kRight, 100, 1080), touching("B", "A", kLeft, 100, 1080)}},
        {"3 px apart do not",
         {display("A", a), display("B", {1923, 100, 1920, 1080})},
         {apart("A", "B", kRight, 100, 1180), apart("B", "A", kLeft, 0, 1080)}},
        {"a wide gap",
         {display("A", a), display("B", {2020, 0, 1280, 720})},
         {apart("A", "B", kRight, 0, 720), apart("B", "A", kLeft, 0, 1080)}},
        {"a gap below: the vertical distance wins",
         {display("A", a), display("B", {100, 1300, 1920, 1080})},
         {apart("A", "B", kDown, 100, 2020), apart("B", "A", kUp, 0, 1920)}},
        {"mirrored: the same centre counts as right",
         {display("A", a), display("B", a)},
         {apart("A", "B", kRight, 0, 1080), apart("B", "A", kRight, 0, 1080)}},
        {"L-shape: corners alone do not link",
         {display("A", a), display("B", {1920, 0, 1920, 1080}),
          display("C", {0, 1080, 1920, 1080})},
         {touching("A", "B", kRight, 0, 1080), touching("A", "C", kDown, 0, 1920),
          touching("B", "A", kLeft, 0, 1080), touching("C", "A", kUp, 0, 1920)}},
        {"row of three: only neighbours",
         {display("A", a), display("B", {1920, 0, 1920, 1080}),
          display("C", {3840, 0, 1920, 1080})},
         {touching("A", "B", kRight, 0, 1080), touching("B", "A", kLeft, 0, 1080),
          touching("B", "C", kRight, 0, 1080), touching("C", "B", kLeft, 0, 1080)}},
        {"a far display links to the nearest; the others keep their own links",
         {display("A", a), display("B", {1920, 0, 1920, 1080}),
          display("C", {5000, 2000, 800, 600})},
         {touching("A", "B", kRight, 0, 1080), touching("B", "A", kLeft, 0, 1080),
          apart("C", "B", kLeft, 0, 1080)}},
        {"equally near: the first in list order",
         {display("A", {1000, 0, 100, 100}), display("B", {0, 0, 100, 100}),
          display("C", {2000, 0, 100, 100})},
         {apart("A", "B", kLeft, 0, 100), apart("B", "A", kRight, 0, 100),
          apart("C", "A", kLeft, 0, 100)}},
        {"scale 2 above scale 1, as the page lays it out",
         laidOut({monitor("P", {0, 0, 1920, 1080}, 1), monitor("U", {960, -1440, 2560, 1440}, 2)}),
         {touching("P", "U", kUp, 960, 1920), touching("U", "P", kDown, 960, 1920)}},
        {"scale 2 right of scale 1, as the page lays it out",
         laidOut({monitor("P", {0, 0, 1920, 1080}, 1), monitor("R", {1920, 400, 3840, 2160}, 2)}),
         {touching("P", "R", kRight, 400, 1080), touching("R", "P", kLeft, 400, 1080)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Order counts here: links are grouped by source display in list order, and within a
        // source by target.
        EXPECT_EQ(DisplayTopology(row.displays).allLinks(), row.links);
    }
}

TEST(DisplayTopology, NoDisplaysNoLinks) {
    const DisplayTopology topology;
    EXPECT_TRUE(topology.allLinks().empty());
    EXPECT_EQ(topology.linkIn("A", kUp, 0), nullptr);
    EXPECT_EQ(topology.byId("A"), nullptr);
}

// Two displays above a wide one: P reaches U1 over x 0..800 and U2 over x 1200..2400.
TEST(DisplayTopology, LinkInTakesTheOverlapHoldingTheCoordinateElseTheNearest) {
    const DisplayTopology topology({display("P", {0, 0, 2400, 1080}),
                                    display("U1", {0, -1080, 800, 1080}),
                                    display("U2", {1200, -1080, 1920, 1080})});
    ASSERT_EQ(topology.linksFrom("P").size(), 2u);
    EXPECT_EQ(topology.linksFrom("P")[1], touching("P", "U2", kUp, 1200, 2400));
    struct Row {
        double x;
        const char* to;
    };
    // Both ends of a range belong to it, so 800 and 1200 match directly. In the hole between them
    // the nearer end wins: 900 is 100 from U1 and 300 from U2. At 1000 both are 200 away and the
    // first link is kept.
    const Row rows[] = {{400, "U1"},  {800, "U1"},  {1200, "U2"}, {900, "U1"},
                        {1100, "U2"}, {1000, "U1"}, {-500, "U1"}, {9000, "U2"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x);
        const DisplayLink* link = topology.linkIn("P", kUp, row.x);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->to, row.to);
    }
    // Direction is strict: nothing lies below P, so there is no fallback to a link that leads up.
    EXPECT_EQ(topology.linkIn("P", kDown, 400), nullptr);
    EXPECT_EQ(topology.linkIn("gone", kUp, 400), nullptr);
    // U1's only link down covers 0..800, and a coordinate far outside it still finds P.
    EXPECT_EQ(topology.linkIn("U1", kDown, 9000)->to, "P");
}

TEST(DisplayTopology, CrossingPointIsTheCoordinateClampedIntoTheOverlapAndRounded) {
    const DisplayLink link = touching("P", "U", kUp, 1120, 1920);
    struct Row {
        double coordinate;
        double crossing;
    };
    // Clamping to 1120..1920 moves 500 up to 1120 and 3000 down to 1920; inside the range the
    // value is only rounded, so 1500.6 becomes 1501.
    const Row rows[] = {{500, 1120}, {1120, 1120}, {1500.4, 1500}, {1500.6, 1501}, {3000, 1920}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.coordinate);
        EXPECT_EQ(DisplayTopology::crossingPoint(link, row.coordinate), row.crossing);
    }
}

} // namespace
