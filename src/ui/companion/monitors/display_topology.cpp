/*
 * Builds the links between displays once, in the constructor, and answers lookups from them
 * afterwards. A first pass links displays that share an edge, and a second gives each display
 * still without a link one to its nearest neighbour. Lookups go by display id, so ids have to be
 * unique within a layout. Edges and overlaps are in logical pixels.
 */
#include "ui/companion/monitors/display_topology.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

namespace tiko::ui {
namespace {

bool withinTolerance(double a, double b) {
    return std::abs(a - b) <= DisplayTopology::kTouchTolerance;
}

DisplayLink makeLink(const DisplayInfo& a, const DisplayInfo& b, LinkDirection direction,
                     double start, double end, bool touching) {
    return {a.id, b.id, direction, start, end, touching};
}

// The link across an edge the two displays share, if they share one.
std::optional<DisplayLink> touchingLink(const DisplayInfo& a, const DisplayInfo& b) {
    const Rect& p = a.bounds;
    const Rect& q = b.bounds;
    const double left = std::max(p.x, q.x);
    const double right = std::min(p.right(), q.right());
    // Strictly less, so displays that meet only at a corner share no edge.
    if (left < right) {
        if (withinTolerance(p.bottom(), q.y)) {
            return makeLink(a, b, LinkDirection::Down, left, right, true);
        }
        if (withinTolerance(q.bottom(), p.y)) {
            return makeLink(a, b, LinkDirection::Up, left, right, true);
        }
    }
    // For example, with one display on x 0..1920, y 0..1080 and another starting at x 1921 with y
    // 200..1280, the gap of 1 is within tolerance and the link goes Right with the overlap
    // 200..1080.
    const double top = std::max(p.y, q.y);
    const double bottom = std::min(p.bottom(), q.bottom());
    if (top < bottom) {
        if (withinTolerance(p.right(), q.x)) {
            return makeLink(a, b, LinkDirection::Right, top, bottom, true);
        }
        if (withinTolerance(q.right(), p.x)) {
            return makeLink(a, b, LinkDirection::Left, top, bottom, true);
        }
    }
    return std::nullopt;
}

Point centre(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// A display cut off from the others still needs a way to one of them.
DisplayLink linkToNearest(const DisplayInfo& a, const std::vector<DisplayInfo>& displays) {
    const Point from = centre(a.bounds);
    const DisplayInfo* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (const DisplayInfo& d : displays) {
        const Point to = centre(d.bounds);
        // The squared distance is enough for comparing. On a tie the display listed first wins.
        const double dist = (to.x - from.x) * (to.x - from.x) + (to.y - from.y) * (to.y - from.y);
        // Compared by address, so `a` must be an element of `displays` and not a copy, or it would
        // find itself at distance 0.
        if (&d != &a && dist < best) {
            best = dist;
            nearest = &d;
        }
    }
    // Needs a second display in the list; the constructor returns early when there is none.
    const Rect& q = nearest->bounds;
    const double dx = centre(q).x - from.x;
    const double dy = centre(q).y - from.y;
    // The longer axis gives the direction, and a tie goes sideways: dx 1000 and dy -600 make a
    // Right link. With no shared edge to measure, the neighbour's whole side stands in as the
    // overlap.
    if (std::abs(dx) >= std::abs(dy)) {
        return makeLink(a, *nearest, dx >= 0 ? LinkDirection::Right : LinkDirection::Left, q.y,
                        q.bottom(), false);
    }
    return makeLink(a, *nearest, dy > 0 ? LinkDirection::Down : LinkDirection::Up, q.x, q.right(),
                    false);
}

// Zero inside the overlap, else the gap to its nearer end: for 100..500, 50 gives 50, 300 gives 0
// and 620 gives 120.
double distanceOutside(const DisplayLink& link, double coordinate) {
    return std::max({0.0, link.overlapStart - coordinate, coordinate - link.overlapEnd});
}

} // namespace

const char* toString(LinkDirection direction) {
    switch (direction) {
    case LinkDirection::Up:
        return "up";
    case LinkDirection::Down:
        return "down";
    case LinkDirection::Left:
        return "left";
    case LinkDirection::Right:
        return "right";
    }
    return "right";
}

DisplayTopology::DisplayTopology(std::vector<DisplayInfo> displays)
    : displays_(std::move(displays)) {
    for (const DisplayInfo& a : displays_) {
        // Both orders of a pair are visited, so a shared edge yields a link each way.
        for (const DisplayInfo& b : displays_) {
            if (&a == &b) {
                continue;
            }
            if (auto shared = touchingLink(a, b)) {
                links_.push_back(std::move(*shared));
            }
        }
    }
    if (displays_.size() < 2) {
        return;
    }
    // Runs after all shared edges are known. These links go one way: the neighbour gets none back
    // unless it is cut off too and this display is its nearest.
    for (const DisplayInfo& a : displays_) {
        if (linksFrom(a.id).empty()) {
            links_.push_back(linkToNearest(a, displays_));
        }
    }
}

std::vector<DisplayLink> DisplayTopology::linksFrom(const std::string& id) const {
    std::vector<DisplayLink> out;
    std::copy_if(links_.begin(), links_.end(), std::back_inserter(out),
                 [&](const DisplayLink& l) { return l.from == id; });
    return out;
}

const DisplayLink* DisplayTopology::linkIn(const std::string& id, LinkDirection direction,
                                           double coordinate) const {
    const DisplayLink* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const DisplayLink& l : links_) {
        if (l.from != id || l.direction != direction) {
            continue;
        }
        const double distance = distanceOutside(l, coordinate);
        // Strictly less, so among equally near links the earliest wins. The result points into
        // links_ and lasts no longer than this topology's contents.
        if (distance < bestDistance) {
            best = &l;
            bestDistance = distance;
        }
    }
    return best;
}

double DisplayTopology::crossingPoint(const DisplayLink& link, double coordinate) {
    return std::round(std::clamp(coordinate, link.overlapStart, link.overlapEnd));
}

const DisplayInfo* DisplayTopology::byId(const std::string& id) const {
    return displayById(displays_, id);
}

} // namespace tiko::ui
