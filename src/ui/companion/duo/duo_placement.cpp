/*
 * Works out where a visiting partner stands next to the main character. chooseSide() picks the
 * side first; the constructor then fixes the meeting point, the outer point and the height for it.
 */
#include "ui/companion/duo/duo_placement.h"

#include <algorithm>

namespace tiko::ui {

namespace {

// The lower limit wins when the partner is larger than the work area.
double clampLowFirst(double value, double low, double high) {
    // std::clamp requires low <= high; here an area 100 wide and a partner 150 wide give a high of
    // -50, and the result is still low.
    return std::max(low, std::min(value, high));
}

double outward(DuoSide side) {
    return side == DuoSide::Left ? -1.0 : 1.0;
}

} // namespace

DuoSide DuoPlacement::chooseSide(const Rect& workArea, const Rect& main, Size partner) {
    // Spare room after the gap and the partner: an area 0..1000, main at 700..900 and a partner
    // 120 wide leave -34 on the right.
    const double right = workArea.right() - (main.right() + kGap + partner.width);
    const double left = main.x - (workArea.x + kGap + partner.width);
    if (right >= 0) {
        return DuoSide::Right;
    }
    if (left >= 0) {
        return DuoSide::Left;
    }
    return left > right ? DuoSide::Left : DuoSide::Right;
}

DuoPlacement::DuoPlacement(const Rect& workArea, const Rect& main, Size partner, DuoSide side)
    : workArea_(workArea)
    , partner_(partner)
    , side_(side) {
    const double beside =
        side == DuoSide::Right ? main.right() + kGap : main.x - kGap - partner.width;
    meetingX_ = clampX(beside);
    // Measured from the clamped meeting point and clamped again, so near a screen edge the walk
    // gets shorter.
    outerX_ = clampX(meetingX_ + outward(side) * kOuterOffset);
    y_ = clampY(main.bottom() - partner.height);
}

double DuoPlacement::towardMain(double x, double px) const {
    return x - outward(side_) * px;
}

Point DuoPlacement::inside(Point position) const {
    return {clampX(position.x), clampY(position.y)};
}

double DuoPlacement::clampX(double x) const {
    return clampLowFirst(x, workArea_.x, workArea_.right() - partner_.width);
}

double DuoPlacement::clampY(double y) const {
    return clampLowFirst(y, workArea_.y, workArea_.bottom() - partner_.height);
}

} // namespace tiko::ui
