/*
 * Pins down, in exact pixels, how a character, an optional partner and a speech bubble share one
 * window. singleLayout and duoLayout take desktop positions and answer in window coordinates;
 * windowOrigin then gives the window's corner, held inside the work area. Corner plus offset must
 * lead back to a place on the desktop, which is how several cases check that the two steps agree.
 */
#include "ui/companion/layout/companion_layout.h"

#include <gtest/gtest.h>

namespace tiko::ui {
namespace {

const Rect kWork{0, 0, 1920, 1040};

// The bubble is 240 px wide and adds 116 px above the character. At x 1720 only 200 px are left to
// the right, so it extends left: the character sits at 240 - 128 = 112 and the tail at 112 + 64 =
// 176. With exactly 240 px left it still goes right.
TEST(SingleLayout, BubbleGrowsTowardTheSideWithRoom) {
    struct Case {
        const char* label;
        Size character;
        double x;
        Size window;
        Point offset;
        BubbleSide side;
        double tailX;
    };
    const std::vector<Case> cases{
        {"near the right edge",
         {128, 128},
         kWork.right() - 200,
         {240, 244},
         {112, 116},
         BubbleSide::Left,
         176},
        {"near the left edge", {128, 128}, 100, {240, 244}, {0, 116}, BubbleSide::Right, 64},
        {"at the very right edge",
         {128, 128},
         kWork.right() - 128,
         {240, 244},
         {112, 116},
         BubbleSide::Left,
         176},
        {"exactly a bubble's width from the edge",
         {128, 128},
         kWork.right() - 240,
         {240, 244},
         {0, 116},
         BubbleSide::Right,
         64},
        {"wider than the bubble: the bubble spans the character",
         {300, 200},
         kWork.right() - 300,
         {300, 316},
         {0, 116},
         BubbleSide::Right,
         150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto layout = singleLayout(c.character, {c.x, 700}, kWork, true);
        EXPECT_EQ(layout.windowSize, c.window);
        EXPECT_EQ(layout.characterOffset, c.offset);
        ASSERT_TRUE(layout.bubble);
        EXPECT_EQ(layout.bubble->position, (Point{0, 0}));
        EXPECT_EQ(layout.bubble->side, c.side);
        EXPECT_EQ(layout.tailX, c.tailX);
        // The window never reaches past the work area at either edge.
        const Point origin = windowOrigin(layout, {c.x, 700}, kWork);
        EXPECT_GE(origin.x, kWork.x);
        EXPECT_LE(origin.x + layout.windowSize.width, kWork.right());
        EXPECT_EQ(origin.x + layout.characterOffset.x, c.x); // drawn where it stands
    }
}

TEST(SingleLayout, WithoutABubbleTheWindowIsTheCharacter) {
    const auto layout = singleLayout({128, 96}, {10, 20}, kWork, false);
    // 64 is the tail position, half the character's width; it is set even without a bubble.
    EXPECT_EQ(layout,
              (CompanionLayout{{128, 96}, {0, 0}, std::nullopt, std::nullopt, 64, std::nullopt}));
    EXPECT_FALSE(bubbleGeometry(layout));
}

// The origin is the position minus the character's offset (0, 116), then clamped: 912 - 116 = 796
// fits, 50 - 116 = -66 becomes 0, and on the second display 40 - 116 = -76 becomes its top, 30.
// When the window cannot fit, the work area's top left corner wins.
TEST(WindowOrigin, IsKeptInsideTheWorkArea) {
    struct Case {
        const char* label;
        Point position;
        Rect work;
        Point origin;
    };
    const auto withBubble = singleLayout({128, 128}, {100, 0}, kWork, true);
    const std::vector<Case> cases{
        {"on the ground", {100, 912}, kWork, {100, 796}},
        {"high up: the bubble pushes the character down", {100, 50}, kWork, {100, 0}},
        {"work area on a second display", {2100, 40}, {1920, 30, 1920, 1040}, {2100, 30}},
        {"window larger than the work area", {100, 50}, {0, 0, 200, 200}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(windowOrigin(withBubble, c.position, c.work), c.origin);
    }
}

// The 240 px window leaves 20 px on each side of the pair: 500 - 20 = 480. At the edges 5 - 20 =
// -15 becomes 0, and 1720 - 20 = 1700 becomes 1920 - 240 = 1680.
TEST(DuoLayout, BubbleWindowIsCentredOnThePairAndKeptInside) {
    struct Case {
        const char* label;
        double mainX;
        double partnerX;
        Speaker speaker;
        Rect work;
        double windowX; // on the desktop
        double bubbleX;
        BubbleSide side;
    };
    // Two 93 px boxes 14 px apart: a union 200 px wide.
    const std::vector<Case> cases{
        {"centred", 500, 607, Speaker::Main, kWork, 480, 0, BubbleSide::Right},
        {"partner speaks", 500, 607, Speaker::Partner, kWork, 480, 0, BubbleSide::Left},
        {"kept inside at the left edge", 5, 112, Speaker::Main, kWork, 0, 0, BubbleSide::Right},
        {"kept inside at the right edge", 1720, 1827, Speaker::Partner, kWork, 1680, 0,
         BubbleSide::Left},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Point main{c.mainX, 900};
        const Point partner{c.partnerX, 900};
        const auto layout = duoLayout({93, 93}, main, {93, 93}, partner, c.work, true, c.speaker);
        EXPECT_EQ(layout.windowSize, (Size{240, 116 + 93}));
        const Point origin = windowOrigin(layout, main, c.work);
        EXPECT_EQ(origin, (Point{c.windowX, 900 - 116}));
        // A clamped window is no longer centred on the pair, so the offsets have to take up the
        // shift: 112 at the left edge instead of 127.
        EXPECT_EQ(origin.x + layout.partnerOffset->x, c.partnerX);
        ASSERT_TRUE(layout.bubble);
        EXPECT_EQ(layout.bubble->position.x, c.bubbleX);
        EXPECT_EQ(layout.bubble->side, c.side);
        const double speakerX = c.speaker == Speaker::Main ? c.mainX : c.partnerX;
        EXPECT_EQ(origin.x + layout.tailX, speakerX + 46.5);
    }
}

TEST(DuoLayout, WideUnionPlacesTheBubbleUnderTheSpeakerWithinTheWindow) {
    // Union 600 px wide: no centring margin; the bubble follows the speaker but stays inside.
    const auto partnerSpeaks =
        duoLayout({128, 128}, {100, 800}, {128, 100}, {572, 828}, kWork, true, Speaker::Partner);
    EXPECT_EQ(partnerSpeaks.windowSize, (Size{600, 244}));
    EXPECT_EQ(partnerSpeaks.characterOffset, (Point{0, 116}));
    // The partner's top is 28 px below the main character's, so y is 116 + 28.
    EXPECT_EQ(partnerSpeaks.partnerOffset, (Point{472, 144}));
    EXPECT_EQ(partnerSpeaks.tailX, 536);
    // A 240 px bubble in a 600 px window can start at 360 at the latest; the tail still points at
    // the partner's middle, 472 + 64 = 536.
    EXPECT_EQ(partnerSpeaks.bubble->position, (Point{360, 0}));
    const auto geometry = bubbleGeometry(partnerSpeaks);
    EXPECT_EQ(geometry->area, (Rect{360, 0, 240, 116}));

    const auto mainSpeaks =
        duoLayout({128, 128}, {100, 800}, {128, 100}, {572, 828}, kWork, true, Speaker::Main);
    EXPECT_EQ(mainSpeaks.bubble->position, (Point{0, 0}));
    EXPECT_EQ(mainSpeaks.bubble->side, BubbleSide::Right);

    const auto quiet =
        duoLayout({128, 128}, {100, 800}, {128, 100}, {572, 828}, kWork, false, Speaker::Main);
    EXPECT_EQ(quiet.windowSize, (Size{600, 128}));
    EXPECT_EQ(quiet.partnerOffset, (Point{472, 28}));
    EXPECT_FALSE(quiet.bubble);
}

TEST(BubbleGeometry, TailDotsShrinkTowardTheSpeaker) {
    const auto layout = singleLayout({128, 128}, {kWork.right() - 200, 912}, kWork, true);
    const auto g = bubbleGeometry(layout);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->area, (Rect{0, 0, 240, 116}));
    EXPECT_EQ(g->bodyBottom, 78);
    // Each row is centre, bottom, diameter. The dots' tops are 82, 97 and 109, all below the
    // body's bottom at 78.
    const double expected[3][3] = {{176, 92, 10}, {176, 104, 7}, {176, 114, 5}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g->tail[i].centreX, expected[i][0]);
        EXPECT_EQ(g->tail[i].bottom, expected[i][1]);
        EXPECT_EQ(g->tail[i].diameter, expected[i][2]);
    }
}

TEST(Hitbox, FollowsWhereTheCharacterIsDrawn) {
    const auto layout = singleLayout({128, 128}, {100, 50}, kWork, true);
    const Point origin = windowOrigin(layout, {100, 50}, kWork); // clamped: drawn at y 116
    // x is 100 + 0.25 × 128 and y is 116 + 0.125 × 128, both 132. Starting from the requested y 50
    // would put the hitbox 66 px too high.
    EXPECT_EQ(hitboxOnScreen(origin, layout, {128, 128}, {0.25, 0.125, 0.5, 0.75}),
              (Rect{132, 132, 64, 96}));
}

} // namespace
} // namespace tiko::ui
