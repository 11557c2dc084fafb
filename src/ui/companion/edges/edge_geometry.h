#pragma once

#include "ui/companion/layout/entrance.h"
#include "ui/shared/displays/desktop_geometry.h"

namespace tiko::ui {

// Where the character stands when it leaves or enters through a side of the work area.
// x values are the companion's left edge; the character walks between left() and right().
class EdgeGeometry {
public:
    // How far inside the edge the character stops after stepping in.
    static constexpr double kInset = 18;

    EdgeGeometry(const Rect& workArea, Size companion);

    double left() const { return left_; }
    double right() const { return right_; }
    double edge(EdgeSide side) const { return side == EdgeSide::Left ? left_ : right_; }
    // kInset, or half the walkable width when the work area is too narrow for it.
    double inset() const { return inset_; }
    double inner(EdgeSide side) const;
    // From the edge to the inner point, eased in and out; progress 0..1.
    double steppingIn(EdgeSide side, double progress) const;
    // From the inner point to the edge at an even pace; progress 0..1.
    double steppingOut(EdgeSide side, double progress) const;
    // The top of the companion standing on the bottom of the work area (never above its top).
    double groundY() const { return groundY_; }
    // The side whose edge is nearer to a character standing at x (left on a tie).
    EdgeSide nearerSide(double x) const;

private:
    // The x `fraction` of the way from the edge (0) to the inner point (1).
    double inward(EdgeSide side, double fraction) const;

    double left_;
    double right_;
    double inset_;
    double groundY_;
};

} // namespace tiko::ui
