/*
 * Checks how buildDisplayList turns physical monitor rectangles with differing scale factors into
 * one logical desktop, and how points convert between the two. One table of arrangements is used
 * twice: against exact expected rectangles, and against general properties such as no overlap,
 * kept contact and round trips. The remaining tests cover the seam between two scales, work areas,
 * ids, and points that lie in a gap or meet an empty list.
 */
#include "ui/shared/displays/display_info.h"

#include <gtest/gtest.h>

namespace tiko::ui {
namespace {

// taskbar is a height in physical pixels, taken off the bottom of the work area. With bounds of
// 1920 by 1080, a taskbar of 40 leaves 1920 by 1040; the default 0 makes the work area equal to
// the bounds.
Monitor monitor(std::string name, Rect bounds, double scale, double taskbar = 0) {
    return Monitor{std::move(name), bounds,
                   Rect{bounds.x, bounds.y, bounds.width, bounds.height - taskbar}, scale};
}

// One arrangement with its result. primary is an index into monitors, and expected needs one entry
// per monitor.
struct LayoutCase {
    const char* label;
    std::vector<Monitor> monitors;
    std::size_t primary;
    std::vector<Rect> expected; // logical bounds, in list order
};

// Sizes are divided by the display's own scale: 2880 by 1620 at 1.5 gives 1920 by 1080. Origins
// follow the neighbour instead: in the row of three, C starts at 4800 physically but at 1920 +
// 1920 = 3840 logically. An offset along a shared edge uses the scale of the display it runs
// along: 400 down A at scale 2 becomes 200, while a B at scale 2 that begins 1080 above A begins
// 540 above it.
std::vector<LayoutCase> layoutCases() {
    return {
        {"single", {monitor("A", {0, 0, 1920, 1080}, 1)}, 0, {{0, 0, 1920, 1080}}},
        {"single at 150%", {monitor("A", {0, 0, 2880, 1620}, 1.5)}, 0, {{0, 0, 1920, 1080}}},
        {"side by side at 125%",
         {monitor("A", {0, 0, 2400, 1350}, 1.25), monitor("B", {2400, 0, 2400, 1350}, 1.25)},
         0,
         {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}}},
        {"stacked",
         {monitor("A", {0, 0, 1920, 1080}, 1), monitor("B", {0, 1080, 1920, 1080}, 1)},
         0,
         {{0, 0, 1920, 1080}, {0, 1080, 1920, 1080}}},
        // Dividing B's own origin by 2 would put it at 960, over A.
        {"mixed: scale 2 right of scale 1",
         {monitor("A", {0, 0, 1920, 1080}, 1), monitor("B", {1920, 0, 3840, 2160}, 2)},
         0,
         {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}}},
        {"mixed: primary at scale 2, scale 1 on its left",
         {monitor("A", {-1920, 0, 1920, 1080}, 1), monitor("B", {0, 0, 3840, 2160}, 2)},
         1,
         {{-1920, 0, 1920, 1080}, {0, 0, 1920, 1080}}},
        {"mixed: offset along the shared edge is measured on the display it lies on",
         {monitor("A", {0, 0, 3840, 2160}, 2), monitor("B", {3840, 400, 1920, 1080}, 1)},
         0,
         {{0, 0, 1920, 1080}, {1920, 200, 1920, 1080}}},
        {"mixed: neighbour starting above the primary",
         {monitor("A", {0, 0, 1920, 1080}, 1), monitor("B", {1920, -1080, 3840, 2160}, 2)},
         0,
         {{0, 0, 1920, 1080}, {1920, -540, 1920, 1080}}},
        {"mixed: three in a row",
         {monitor("A", {0, 0, 1920, 1080}, 1), monitor("B", {1920, 0, 2880, 1620}, 1.5),
          monitor("C", {4800, 0, 3840, 2160}, 2)},
         0,
         {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}, {3840, 0, 1920, 1080}}},
        {"mixed: scale 2 above scale 1",
         {monitor("A", {0, 0, 1920, 1080}, 1), monitor("B", {0, -2160, 3840, 2160}, 2)},
         0,
         {{0, 0, 1920, 1080}, {0, -1080, 1920, 1080}}},
        {"gap between displays stays a gap",
         {monitor("A", {0, 0, 1920, 1080}, 1), monitor("B", {2020, 0, 1920, 1080}, 1)},
         0,
         {{0, 0, 1920, 1080}, {2020, 0, 1920, 1080}}},
        {"negative origins",
         {monitor("A", {0, 0, 1920, 1080}, 1), monitor("B", {-2560, -200, 2560, 1440}, 1)},
         0,
         {{0, 0, 1920, 1080}, {-2560, -200, 2560, 1440}}},
        {"L-shape with mixed scales",
         {monitor("A", {0, 0, 1920, 1080}, 1), monitor("B", {1920, 0, 3840, 2160}, 2),
          monitor("C", {0, 1080, 1920, 1080}, 1)},
         0,
         {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}, {0, 1080, 1920, 1080}}},
    };
}

// buildDisplayList takes the primary as a monitor, not as an index, so the entry is copied out.
// The index must lie within the list.
std::optional<Monitor> primaryOf(const LayoutCase& c) {
    return c.monitors[c.primary];
}

// True when two rectangles share a stretch of edge. The edges must be exactly equal, and the
// strict comparisons on the other axis rule out mere corner contact: with 1920 by 1080 at the
// origin and a neighbour at {1920, 1080}, the test 1080 < 1080 fails.
bool touches(const Rect& a, const Rect& b) {
    const bool sideBySide =
        (a.right() == b.x || b.right() == a.x) && a.y < b.bottom() && b.y < a.bottom();
    const bool stacked =
        (a.bottom() == b.y || b.bottom() == a.y) && a.x < b.right() && b.x < a.right();
    return sideBySide || stacked;
}

TEST(DisplayLayout, LaysOutTablesOfMonitorArrangements) {
    for (const auto& c : layoutCases()) {
        SCOPED_TRACE(c.label);
        const auto displays = buildDisplayList(c.monitors, primaryOf(c));
        ASSERT_EQ(displays.size(), c.expected.size());
        // Displays keep the order of the monitors even when the primary is not first, so one index
        // serves all three lists.
        for (std::size_t i = 0; i < displays.size(); ++i) {
            EXPECT_EQ(displays[i].bounds, c.expected[i]) << "display " << i;
            EXPECT_EQ(displays[i].physicalBounds, c.monitors[i].bounds);
            EXPECT_EQ(displays[i].isPrimary, i == c.primary);
        }
    }
}

// The properties the layout exists for, checked on every arrangement of the table. (Not every
// physical contact can survive mixed scales: in the L-shape the scale-2 display is as tall as
// both scale-1 displays physically but only as tall as one logically. Each display that touches
// another keeps touching one, and logical contact never appears where there is none.)
TEST(DisplayLayout, TouchingStaysTouchingApartNeverOverlapsAndPointsRoundTrip) {
    for (const auto& c : layoutCases()) {
        SCOPED_TRACE(c.label);
        const auto displays = buildDisplayList(c.monitors, primaryOf(c));
        for (std::size_t i = 0; i < displays.size(); ++i) {
            bool touchesPhysically = false;
            bool touchesLogically = false;
            for (std::size_t j = 0; j < displays.size(); ++j) {
                if (i == j) {
                    continue;
                }
                const auto& a = displays[i];
                const auto& b = displays[j];
                EXPECT_FALSE(a.bounds.overlaps(b.bounds)) << i << " over " << j;
                const bool physical = touches(a.physicalBounds, b.physicalBounds);
                const bool logical = touches(a.bounds, b.bounds);
                // For a pair, logical contact requires physical contact but not the reverse. In
                // the L-shape, B and C share the edge x = 1920 from y = 1080 to 2160 physically;
                // logically B already ends at 1080, where C starts, so only a corner is left.
                EXPECT_TRUE(physical || !logical) << i << " and " << j;
                touchesPhysically = touchesPhysically || physical;
                touchesLogically = touchesLogically || logical;
            }
            // Taken over all neighbours, the two must agree: in the L-shape B loses C but still
            // touches A, and displays separated by a gap touch nothing in either space.
            EXPECT_EQ(touchesPhysically, touchesLogically) << "display " << i;
            // A physical point inside a display converts into that display and back.
            const auto& d = displays[i];
            // The point lies a quarter across and three quarters down, so mixed-up axes would
            // show. For B at {1920, 0, 3840, 2160} with scale 2 it is {2880, 1620}, which converts
            // to {2400, 810}.
            const Point physical{d.physicalBounds.x + d.physicalBounds.width * 0.25,
                                 d.physicalBounds.y + d.physicalBounds.height * 0.75};
            const Point logical = physicalToLogical(displays, physical);
            ASSERT_NE(displayContaining(displays, logical), nullptr);
            EXPECT_EQ(displayContaining(displays, logical)->id, d.id);
            const Point back = logicalToPhysical(displays, logical);
            // Dividing by a scale such as 1.25 and multiplying back may round, hence a tolerance
            // instead of equality.
            EXPECT_NEAR(back.x, physical.x, 1e-9);
            EXPECT_NEAR(back.y, physical.y, 1e-9);
        }
    }
}

TEST(DisplayLayout, PointsCrossTheMixedScaleSeamContinuously) {
    const auto displays = buildDisplayList(
        {monitor("A", {0, 0, 1920, 1080}, 1), monitor("B", {1920, 0, 3840, 2160}, 2)}, {});
    EXPECT_EQ(physicalToLogical(displays, {1919, 10}), (Point{1919, 10}));
    // x = 1920 already belongs to B, and x runs on without a jump. y does change, because offsets
    // from B's origin are divided by 2: 10 becomes 5.
    EXPECT_EQ(physicalToLogical(displays, {1920, 10}), (Point{1920, 5}));
    // 200 physical pixels into B are 100 logical ones, so x is 1920 + 100 = 2020. The reverse
    // below gives 1920 + 100 * 2 = 2120.
    EXPECT_EQ(physicalToLogical(displays, {1920 + 200, 100}), (Point{2020, 50}));
    EXPECT_EQ(logicalToPhysical(displays, {2020, 50}), (Point{2120, 100}));
    EXPECT_EQ(logicalToPhysical(displays, {100, 50}), (Point{100, 50}));
}

TEST(DisplayLayout, WorkAreaIsConvertedWithItsDisplay) {
    const auto displays = buildDisplayList(
        {monitor("A", {0, 0, 1920, 1080}, 1, 40), monitor("B", {1920, 0, 3840, 2160}, 2, 96)},
        monitor("A", {0, 0, 1920, 1080}, 1));
    // The primary passed above has no taskbar and so a work area 1080 high; the 1040 here shows
    // that the list entry supplies it. For B, (2160 - 96) / 2 = 1032.
    EXPECT_EQ(displays[0].workArea, (Rect{0, 0, 1920, 1040}));
    EXPECT_EQ(displays[1].workArea, (Rect{1920, 0, 1920, 1032}));
}

TEST(DisplayIds, NamesRepeatsUnnamedAndScaleRepairs) {
    std::vector<Monitor> monitors{
        monitor("DELL U2720Q", {0, 0, 1920, 1080}, 1),
        monitor("DELL U2720Q", {1920, 0, 1920, 1080}, 0),
        Monitor{std::nullopt, {3840, 0, 1920, 1080}, {3840, 0, 1920, 1080}, 1},
        monitor("DELL U2720Q", {5760, 0, 1920, 1080}, -2),
        monitor("", {7680, 0, 1920, 1080}, 1),
    };
    const auto displays = buildDisplayList(monitors, {});
    ASSERT_EQ(displays.size(), 5u);
    EXPECT_EQ(displays[0].id, "DELL U2720Q");
    // Repeats of a name are numbered in list order, and the unnamed monitor between them does not
    // disturb the count: the next one becomes (3). name keeps the reported text, so only id tells
    // the displays apart.
    EXPECT_EQ(displays[1].id, "DELL U2720Q (2)");
    EXPECT_EQ(displays[1].name, "DELL U2720Q");
    // A scale of 0 or below is replaced by 1 before the layout is computed, so the bounds stay
    // finite and keep their physical size.
    EXPECT_EQ(displays[1].scaleFactor, 1);
    EXPECT_EQ(displays[1].bounds, (Rect{1920, 0, 1920, 1080}));
    // A monitor without a name is numbered by its place in the list, counted from one: index 2
    // becomes 3.
    EXPECT_EQ(displays[2].id, "Display 3");
    EXPECT_EQ(displays[2].name, "Display 3");
    EXPECT_EQ(displays[3].id, "DELL U2720Q (3)");
    EXPECT_EQ(displays[3].scaleFactor, 1);
    EXPECT_EQ(displays[4].id, "Display 5");
    // No primary reported: nobody is primary, the first anchors the layout.
    for (const auto& d : displays) {
        EXPECT_FALSE(d.isPrimary);
    }
}

TEST(DisplayPoints, GapsGoThroughTheNearestDisplayAndNoDisplaysPassThrough) {
    const auto displays = buildDisplayList(
        {monitor("A", {0, 0, 1920, 1080}, 1), monitor("B", {2020, 0, 3840, 2160}, 2)}, {});
    // Logical B starts at 2020 (the 100 px gap kept); 2010 is nearer to B than to A.
    ASSERT_EQ(displays[1].bounds.x, 2020);
    EXPECT_EQ(displayContaining(displays, {2010, 10}), nullptr);
    EXPECT_EQ(nearestDisplay(displays, {2010, 10})->id, "B");
    // A point in a gap is converted with the origin and scale of the nearest display, B: 2020 +
    // (2010 - 2020) * 2 = 2000, and y is 10 * 2 = 20.
    EXPECT_EQ(logicalToPhysical(displays, {2010, 10}), (Point{2000, 20}));
    EXPECT_EQ(nearestDisplay(displays, {1930, 10})->id, "A");
    // The way back also picks B, now by physical distance: 2000 is 20 from B and 80 from A.
    // Choosing a different display here would break the round trip.
    EXPECT_EQ(physicalToLogical(displays, {2000, 20}), (Point{2010, 10}));
    // Equally far from both: the first in list order.
    EXPECT_EQ(nearestDisplay(displays, {1970, 10})->id, "A");

    // Without displays there is no scale to apply, so points come back unchanged, while the lookup
    // answers with null.
    const std::vector<DisplayInfo> none;
    EXPECT_EQ(physicalToLogical(none, {-5, 7.5}), (Point{-5, 7.5}));
    EXPECT_EQ(logicalToPhysical(none, {-5, 7.5}), (Point{-5, 7.5}));
    EXPECT_EQ(nearestDisplay(none, {0, 0}), nullptr);
}

} // namespace
} // namespace tiko::ui
