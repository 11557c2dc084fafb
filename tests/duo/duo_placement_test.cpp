/*
 * Runs a table of screen areas and sprite rectangles through the side choice, then builds a
 * placement from the chosen side and compares its two x positions and its y with worked-out
 * values. The rows cover both sides, the exact limit between them, areas too narrow for either
 * side, and the clamping to the work area.
 */
#include "ui/companion/duo/duo_placement.h"

#include <gtest/gtest.h>

using namespace tiko::ui;

TEST(DuoPlacement, ThePartnerComesInWhereItFitsAndStaysInsideTheWorkArea) {
    const Rect screen{0, 0, 1920, 1040};
    const Rect narrow{0, 0, 300, 1040};
    const Size sprite{128, 128};
    struct Row {
        const char* name;
        Rect area;
        Rect main;
        Size partner;
        DuoSide side;
        // On the right, meetingX is main x + main width + 14 and outerX another 130 on: 600 + 128
        // + 14 = 742, then 872. The left mirrors this, and both are clamped to the area.
        double meetingX, outerX, y;
    };
    // Right wins while the partner fits: main at 1650 gives 1792, exactly 1920 - 128, and 1651
    // tips it left. y aligns the feet, so a 64 px partner gets 912 + 128 - 64 = 976.
    const Row rows[] = {
        {"in the middle", screen, {600, 912, 128, 128}, sprite, DuoSide::Right, 742, 872, 912},
        {"at the right edge",
         screen,
         {1792, 912, 128, 128},
         sprite,
         DuoSide::Left,
         1650,
         1520,
         912},
        {"just too close to the right edge",
         screen,
         {1651, 912, 128, 128},
         sprite,
         DuoSide::Left,
         1509,
         1379,
         912},
        {"just room on the right",
         screen,
         {1650, 912, 128, 128},
         sprite,
         DuoSide::Right,
         1792,
         1792,
         912},
        {"at the left edge", screen, {0, 912, 128, 128}, sprite, DuoSide::Right, 142, 272, 912},
        {"outer point clamped",
         screen,
         {1600, 912, 128, 128},
         sprite,
         DuoSide::Right,
         1742,
         1792,
         912},
        {"no room: more on the left",
         narrow,
         {100, 912, 128, 128},
         sprite,
         DuoSide::Left,
         0,
         0,
         912},
        {"no room: a tie goes right",
         narrow,
         {86, 912, 128, 128},
         sprite,
         DuoSide::Right,
         172,
         172,
         912},
        {"a smaller partner stands on the same ground",
         screen,
         {600, 912, 128, 128},
         {64, 64},
         DuoSide::Right,
         742,
         872,
         976},
        {"feet above the top: kept inside",
         screen,
         {600, 0, 128, 50},
         sprite,
         DuoSide::Right,
         742,
         872,
         0},
        {"main standing below the bottom",
         screen,
         {600, 1000, 128, 128},
         sprite,
         DuoSide::Right,
         742,
         872,
         912},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DuoSide side = DuoPlacement::chooseSide(row.area, row.main, row.partner);
        EXPECT_EQ(side, row.side);
        // Uses the computed side, so a wrong choice also shows up in the x checks below.
        const DuoPlacement placement(row.area, row.main, row.partner, side);
        EXPECT_DOUBLE_EQ(placement.meetingX(), row.meetingX);
        EXPECT_DOUBLE_EQ(placement.outerX(), row.outerX);
        EXPECT_DOUBLE_EQ(placement.y(), row.y);
    }
}
