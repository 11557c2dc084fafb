/*
 * Works out the overlay window's size and what sits where inside it, for one character or a pair,
 * with or without a speech bubble. singleLayout() or duoLayout() builds the layout in window
 * coordinates; windowOrigin() then places that window on the screen, and bubbleGeometry() and
 * hitboxOnScreen() derive the drawn bubble and the hit area from it. The functions keep no state,
 * so the layout and its bubble geometry need the same metrics.
 */
#include "companion_layout.h"

#include <algorithm>

namespace tiko::ui {
namespace {

// Must exceed the lowest tail dot's 36 px below the body, or the tail would run into the
// character.
constexpr double kTailSpace = 38;

// std::clamp needs lower <= upper, which fails when the window is larger than the work area.
// Limits of 0 and -40 then give 0, keeping the top or left edge in view.
double clampLowerWins(double v, double lower, double upper) {
    return lower > upper ? lower : std::clamp(v, lower, upper);
}

} // namespace

CompanionLayout singleLayout(Size companion, Point position, const Rect& workArea, bool withBubble,
                             const BubbleMetrics& metrics) {
    CompanionLayout layout;
    const double w = companion.width;
    const double h = companion.height;
    if (!withBubble) {
        layout.windowSize = companion;
        layout.tailX = w / 2;
        return layout;
    }
    const double windowWidth = std::max(w, metrics.width);
    layout.windowSize = {windowWidth, metrics.band() + h};
    // With a 240 px bubble and a work area ending at 1920, a character at x = 1700 would need
    // 1940, so the bubble extends left. A 150 px wide character then gets offset 90, which lines
    // its right edge up with the window's.
    const BubbleSide side =
        position.x + metrics.width > workArea.right() ? BubbleSide::Left : BubbleSide::Right;
    layout.characterOffset = {side == BubbleSide::Right ? 0 : windowWidth - w, metrics.band()};
    layout.bubble = BubblePlacement{{0, 0}, side};
    layout.tailX = layout.characterOffset.x + w / 2;
    return layout;
}

CompanionLayout duoLayout(Size mainSize, Point mainPosition, Size partnerSize,
                          Point partnerPosition, const Rect& workArea, bool withBubble,
                          Speaker speaker, const BubbleMetrics& metrics) {
    // The box around both characters; without a bubble it is the window itself.
    const double left = std::min(mainPosition.x, partnerPosition.x);
    const double top = std::min(mainPosition.y, partnerPosition.y);
    const double right =
        std::max(mainPosition.x + mainSize.width, partnerPosition.x + partnerSize.width);
    const double bottom =
        std::max(mainPosition.y + mainSize.height, partnerPosition.y + partnerSize.height);
    const double unionWidth = right - left;
    const double unionHeight = bottom - top;

    CompanionLayout layout;
    layout.speaker = speaker;
    Point origin{left, top};
    if (withBubble) {
        const double windowWidth = std::max(unionWidth, metrics.width);
        layout.windowSize = {windowWidth, metrics.band() + unionHeight};
        if (windowWidth > unionWidth) {
            const double margin = windowWidth - unionWidth;
            // The extra width is split between both sides, then limited to the work area. A 200 px
            // pair at x = 800 in a 240 px window gives 780; at x = 0 the wanted -20 becomes 0.
            origin.x =
                clampLowerWins(left - margin / 2, workArea.x, workArea.right() - windowWidth);
        }
        // Raises the window by the bubble's band so the characters keep their screen positions.
        // The result may lie above the work area; windowOrigin() applies the vertical limit.
        origin.y = top - metrics.band();
    } else {
        layout.windowSize = {unionWidth, unionHeight};
    }
    layout.characterOffset = {mainPosition.x - origin.x, mainPosition.y - origin.y};
    layout.partnerOffset = Point{partnerPosition.x - origin.x, partnerPosition.y - origin.y};
    const bool mainSpeaks = speaker == Speaker::Main;
    const Point speakerOffset = mainSpeaks ? layout.characterOffset : *layout.partnerOffset;
    const double speakerWidth = mainSpeaks ? mainSize.width : partnerSize.width;
    layout.tailX = speakerOffset.x + speakerWidth / 2;
    if (withBubble) {
        // Centres the bubble on the speaker but keeps it inside the window. With a tail at 60 and
        // a 240 px bubble, -60 becomes 0.
        const double x = std::clamp(layout.tailX - metrics.width / 2, 0.0,
                                    std::max(0.0, layout.windowSize.width - metrics.width));
        layout.bubble = BubblePlacement{
            {x, 0},
            layout.tailX > layout.windowSize.width / 2 ? BubbleSide::Left : BubbleSide::Right};
    }
    return layout;
}

Point windowOrigin(const CompanionLayout& layout, Point position, const Rect& workArea) {
    return {clampLowerWins(position.x - layout.characterOffset.x, workArea.x,
                           workArea.right() - layout.windowSize.width),
            clampLowerWins(position.y - layout.characterOffset.y, workArea.y,
                           workArea.bottom() - layout.windowSize.height)};
}

std::optional<BubbleGeometry> bubbleGeometry(const CompanionLayout& layout,
                                             const BubbleMetrics& metrics) {
    if (!layout.bubble) {
        return std::nullopt;
    }
    const Point at = layout.bubble->position;
    // For a single character the bubble takes the full window width and ends at the character's
    // top.
    Rect area{at.x, at.y, layout.windowSize.width, layout.characterOffset.y};
    if (layout.partnerOffset) {
        area.width = std::min(metrics.width, layout.windowSize.width - at.x);
        // The higher of the two characters sets the lower limit, so the bubble covers neither.
        area.height = std::min(layout.characterOffset.y, layout.partnerOffset->y);
    }
    const double bodyBottom = area.bottom() - kTailSpace;
    // With the default metrics the area ends at 116 and the body at 78, so the dots end at 92, 104
    // and 114.
    return BubbleGeometry{area,
                          bodyBottom,
                          {TailDot{layout.tailX, bodyBottom + 14, 10},
                           TailDot{layout.tailX, bodyBottom + 26, 7},
                           TailDot{layout.tailX, bodyBottom + 36, 5}}};
}

Rect hitboxOnScreen(Point windowOrigin, const CompanionLayout& layout, Size companion,
                    const Rect& fractions) {
    // Starts from the window's origin rather than the logical position, so the hitbox follows a
    // character that windowOrigin() has shifted.
    const double x = windowOrigin.x + layout.characterOffset.x;
    const double y = windowOrigin.y + layout.characterOffset.y;
    return {x + fractions.x * companion.width, y + fractions.y * companion.height,
            fractions.width * companion.width, fractions.height * companion.height};
}

} // namespace tiko::ui
