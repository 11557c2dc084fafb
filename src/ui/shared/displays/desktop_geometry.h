#pragma once

#include <algorithm>

namespace tiko::ui {

// Desktop geometry. Logical pixels unless a name says physical; a position is a top-left corner.
struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    Point origin() const { return {x, y}; }
    Size size() const { return {width, height}; }
    // Half-open: the right and bottom edges belong to the next rectangle.
    bool contains(Point p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
    // Edges included, as the pointer's hit test wants it.
    bool containsInclusive(Point p) const {
        return p.x >= x && p.x <= right() && p.y >= y && p.y <= bottom();
    }
    bool overlaps(const Rect& o) const {
        return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    // Squared distance from a point to the rectangle; 0 inside or on an edge.
    double squaredDistanceTo(Point p) const {
        const double dx = std::max({x - p.x, 0.0, p.x - right()});
        const double dy = std::max({y - p.y, 0.0, p.y - bottom()});
        return dx * dx + dy * dy;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace tiko::ui
