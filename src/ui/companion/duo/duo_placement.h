#pragma once

#include "ui/shared/displays/desktop_geometry.h"

namespace tiko::ui {

// Left or right: the side of the main character the partner stands on, or where one faces.
enum class DuoSide { Left, Right };

constexpr DuoSide opposite(DuoSide side) {
    return side == DuoSide::Left ? DuoSide::Right : DuoSide::Left;
}

// Where the partner stands beside the main character's box in the work area. Every position
// is the partner's top-left, kept inside the work area.
class DuoPlacement {
public:
    static constexpr double kGap = 14;          // between the two characters
    static constexpr double kOuterOffset = 130; // further out: where it comes from and goes to

    // Right when the partner fits there, else left when it fits there, else the side with more
    // room (right on a tie).
    static DuoSide chooseSide(const Rect& workArea, const Rect& main, Size partner);

    DuoPlacement(const Rect& workArea, const Rect& main, Size partner, DuoSide side);

    double meetingX() const { return meetingX_; }
    double outerX() const { return outerX_; }
    // Feet level with the main character's.
    double y() const { return y_; }
    // Toward the main character by `px` (negative: away).
    double towardMain(double x, double px) const;
    Point inside(Point position) const;

private:
    double clampX(double x) const;
    double clampY(double y) const;

    Rect workArea_;
    Size partner_;
    DuoSide side_;
    double meetingX_;
    double outerX_;
    double y_;
};

} // namespace tiko::ui
