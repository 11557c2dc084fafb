#pragma once

#include "ui/shared/displays/desktop_geometry.h"

#include <cmath>

namespace tiko::ui {

// The view's record of one press on the hitbox: it counts as moved (a drag, not a click) once
// the pointer strays more than 4 px from the press point horizontally or vertically.
class PressTracker {
public:
    static constexpr double kClickSlopPx = 4;

    void down(Point screen) {
        origin_ = screen;
        moved_ = false;
    }
    void move(Point screen) {
        if (std::abs(screen.x - origin_.x) > kClickSlopPx ||
            std::abs(screen.y - origin_.y) > kClickSlopPx) {
            moved_ = true;
        }
    }
    bool moved() const { return moved_; }

private:
    Point origin_;
    bool moved_ = false;
};

} // namespace tiko::ui
