#pragma once

#include "ui/shared/displays/desktop_geometry.h"

#include <array>
#include <optional>

namespace tiko::ui {

struct BubbleMetrics {
    double width = 240;
    double height = 76;
    double gap = 40;
    double band() const { return height + gap; } // the bubble area above the characters
};

enum class BubbleSide { Left, Right }; // toward which side of the speaker the bubble extends
enum class Speaker { Main, Partner };

struct BubblePlacement {
    Point position; // of the bubble area inside the window
    BubbleSide side = BubbleSide::Right;
    friend bool operator==(const BubblePlacement&, const BubblePlacement&) = default;
};

// How big the overlay window is and where things sit inside it (logical pixels).
struct CompanionLayout {
    Size windowSize;
    Point characterOffset;
    std::optional<Point> partnerOffset; // duo layout only
    std::optional<BubblePlacement> bubble;
    double tailX = 0;               // where the tail points: the speaker's horizontal centre
    std::optional<Speaker> speaker; // duo layout only
    friend bool operator==(const CompanionLayout&, const CompanionLayout&) = default;
};

// The character alone; with a bubble it spans the window's width above the character and grows
// toward the side with room (right, or left near the work area's right edge).
CompanionLayout singleLayout(Size companion, Point position, const Rect& workArea, bool withBubble,
                             const BubbleMetrics& metrics = {});

// Both characters; with a bubble the window is at least a bubble wide, centred on the pair and
// kept inside the work area, and the bubble sits over the speaker within the window.
CompanionLayout duoLayout(Size mainSize, Point mainPosition, Size partnerSize,
                          Point partnerPosition, const Rect& workArea, bool withBubble,
                          Speaker speaker, const BubbleMetrics& metrics = {});

// The window's top-left: the character's position minus its offset, kept inside the work area
// (the lower limit wins when the window is larger). When the clamp bites the character is drawn
// lower or further in than its logical position.
Point windowOrigin(const CompanionLayout& layout, Point position, const Rect& workArea);

// Where the view draws the bubble, in window coordinates.
struct TailDot {
    double centreX = 0;
    double bottom = 0; // y of the dot's lowest point
    double diameter = 0;
};
struct BubbleGeometry {
    Rect area;                   // the body sits at its bottom, above the tail space
    double bodyBottom;           // y of the body's lower edge
    std::array<TailDot, 3> tail; // shrinking toward the speaker
};
std::optional<BubbleGeometry> bubbleGeometry(const CompanionLayout& layout,
                                             const BubbleMetrics& metrics = {});

// The character's hitbox on screen: its box at the window origin plus its offset, cut by the
// manifest's hitbox fractions (x, y, width, height of the box).
Rect hitboxOnScreen(Point windowOrigin, const CompanionLayout& layout, Size companion,
                    const Rect& fractions);

} // namespace tiko::ui
