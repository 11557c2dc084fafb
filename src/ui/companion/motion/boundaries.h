#pragma once

#include "ui/shared/displays/desktop_geometry.h"

namespace tiko::ui {

// The current work area and the companion's box: the walkable range and the ground line.
class Boundaries {
public:
    Boundaries(Rect bounds, Size companion)
        : bounds_(bounds)
        , size_(companion) {}

    void setBounds(Rect bounds) { bounds_ = bounds; }
    void setSize(Size companion) { size_ = companion; }
    const Rect& currentBounds() const { return bounds_; }
    const Size& companionSize() const { return size_; }

    double minX() const { return bounds_.x; }
    double maxX() const { return bounds_.right() - size_.width; }
    double minY() const { return bounds_.y; }
    double groundY() const { return bounds_.bottom() - size_.height; }

    // Into minX..maxX and minY..groundY; when a range is empty its lower limit wins, so a work
    // area smaller than the companion keeps it at the left and top edges.
    Point clampPosition(Point p) const;
    bool isWithin(Point p) const { return clampPosition(p) == p; }
    bool isGrounded(double y) const { return y >= groundY() - 1; }
    // Centre of the walkable range, on the ground.
    Point safePosition() const;

private:
    Rect bounds_;
    Size size_;
};

} // namespace tiko::ui
