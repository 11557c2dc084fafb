/*
 * Turns the host's physical monitor rectangles into one logical desktop and converts points
 * between the two. The building step makes one layout record per monitor, fixes the primary's
 * position first, then places the others one at a time beside a display already placed. The
 * lookups and conversions afterwards only read the finished list. Pointers they return refer into
 * the caller's vector, so they last only until that list is changed or replaced.
 */
#include "display_info.h"

#include <cmath>
#include <limits>
#include <map>

namespace tiko::ui {
namespace {

// The layout and the conversions divide by this factor without checking it again, so zero,
// negative, infinite and NaN values become 1 here.
double usableScale(double factor) {
    return std::isfinite(factor) && factor > 0 ? factor : 1.0;
}

// Gap between two intervals along one axis; 0 when they touch or overlap.
double gap(double aStart, double aEnd, double bStart, double bEnd) {
    // For 0..100 and 130..200 the differences are 30 and -200, so the gap is 30. For overlapping
    // intervals both are negative and 0 wins.
    return std::max({0.0, bStart - aEnd, aStart - bEnd});
}

// Diagonal neighbours are measured corner to corner, and displays sharing an edge or a corner give
// 0. The square is enough because the result is only compared.
double physicalDistanceSquared(const Rect& a, const Rect& b) {
    const double dx = gap(a.x, a.right(), b.x, b.right());
    const double dy = gap(a.y, a.bottom(), b.y, b.bottom());
    return dx * dx + dy * dy;
}

enum class Side { Right, Left, Below, Above, Overlapping };

// Where b lies seen from a, physically.
Side sideOf(const Rect& a, const Rect& b) {
    const bool right = b.x >= a.right();
    const bool left = b.right() <= a.x;
    const bool below = b.y >= a.bottom();
    const bool above = b.bottom() <= a.y;
    const double gapX = gap(a.x, a.right(), b.x, b.right());
    const double gapY = gap(a.y, a.bottom(), b.y, b.bottom());
    // A diagonal neighbour goes to the axis with the wider gap, and a tie goes to the horizontal
    // one. With a 1920x1080 display at the origin and b at (2000, 1100), the gaps are 80 and 20,
    // so b lies to the right.
    if ((right || left) && (!(below || above) || gapX >= gapY)) {
        return right ? Side::Right : Side::Left;
    }
    if (below || above) {
        return below ? Side::Below : Side::Above;
    }
    return Side::Overlapping;
}

// Logical start of b along the shared edge: the later of the two physical starts lies on one of
// the displays, and is measured in that display's pixels.
double alignStart(double aPhys, double aLogical, double aScale, double bPhys, double bScale) {
    // With a at 0 and scale 2, a b starting at 300 lands 150 further along, measured in a's
    // pixels. A b of scale 1 starting at -300 lands 300 earlier, measured in its own.
    if (bPhys >= aPhys) {
        return aLogical + std::round((bPhys - aPhys) / aScale);
    }
    return aLogical - std::round((aPhys - bPhys) / bScale);
}

// Width and height of the logical rectangle are set before layout starts; its x and y mean nothing
// until placed is true.
struct Item {
    Rect physical;
    double scale = 1;
    Rect logical;
    bool placed = false;
};

// Needs an anchor that is already placed, and changes only the item's logical x and y.
void placeBeside(const Item& anchor, Item& item, const std::vector<Item>& items) {
    const Rect& a = anchor.physical;
    const Rect& p = item.physical;
    Rect& l = item.logical;
    const Side side = sideOf(a, p);
    switch (side) {
    case Side::Right:
        // The space between displays belongs to neither, so the anchor's scale measures it: an
        // anchor ending at physical 3840 and logical 1920 with scale 2, and an item at 3900, give
        // 1920 + 30 = 1950.
        l.x = anchor.logical.right() + std::round((p.x - a.right()) / anchor.scale);
        l.y = alignStart(a.y, anchor.logical.y, anchor.scale, p.y, item.scale);
        break;
    case Side::Left:
        // Positions are top-left corners, so the item's own width comes off as well: touching an
        // anchor at 0 with width 1280 gives -1280.
        l.x = anchor.logical.x - std::round((a.x - p.right()) / anchor.scale) - l.width;
        l.y = alignStart(a.y, anchor.logical.y, anchor.scale, p.y, item.scale);
        break;
    case Side::Below:
        l.y = anchor.logical.bottom() + std::round((p.y - a.bottom()) / anchor.scale);
        l.x = alignStart(a.x, anchor.logical.x, anchor.scale, p.x, item.scale);
        break;
    case Side::Above:
        l.y = anchor.logical.y - std::round((a.y - p.bottom()) / anchor.scale) - l.height;
        l.x = alignStart(a.x, anchor.logical.x, anchor.scale, p.x, item.scale);
        break;
    case Side::Overlapping: // mirrored or overlapping monitors stay overlapping
        l.x = anchor.logical.x + std::round((p.x - a.x) / anchor.scale);
        l.y = anchor.logical.y + std::round((p.y - a.y) / anchor.scale);
        // Must leave before the push loop: this side has no direction to push in, so the loop
        // could report a move without making one and never end.
        return;
    }
    // Rounding, or a neighbour placed from another side, may still overlap a display that is
    // apart physically: push further out the same way until clear. Each push passes one
    // display for good, so this ends.
    for (bool moved = true; moved;) {
        moved = false;
        for (const Item& other : items) {
            // The item is in this list too, but is not yet marked placed, so it never collides
            // with itself. Displays that overlap physically may overlap here as well.
            if (!other.placed || other.physical.overlaps(p) || !other.logical.overlaps(l)) {
                continue;
            }
            switch (side) {
            case Side::Right:
                l.x = other.logical.right();
                break;
            case Side::Left:
                l.x = other.logical.x - l.width;
                break;
            case Side::Below:
                l.y = other.logical.bottom();
                break;
            case Side::Above:
                l.y = other.logical.y - l.height;
                break;
            case Side::Overlapping:
                break;
            }
            // A push can land on a display already passed in this scan, so the whole list is
            // checked again.
            moved = true;
        }
    }
}

// Grows the layout outward from the anchor. Each round takes the unplaced display closest to any
// placed one, so a far monitor is positioned against its real neighbour rather than the anchor.
// Needs a non-empty list and a valid index; results keep the input order.
std::vector<Rect> layOut(std::vector<Item>& items, std::size_t anchorIndex) {
    Item& first = items[anchorIndex];
    first.logical.x = std::round(first.physical.x / first.scale);
    first.logical.y = std::round(first.physical.y / first.scale);
    first.placed = true;
    for (std::size_t round = 1; round < items.size(); ++round) {
        std::size_t bestItem = 0;
        std::size_t bestAnchor = 0;
        double best = std::numeric_limits<double>::infinity();
        for (std::size_t j = 0; j < items.size(); ++j) {
            if (items[j].placed) {
                continue;
            }
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (!items[i].placed) {
                    continue;
                }
                const double d = physicalDistanceSquared(items[i].physical, items[j].physical);
                // Strict comparison keeps the earliest pair on a tie, so the same monitor order
                // gives the same layout.
                if (d < best) {
                    best = d;
                    bestItem = j;
                    bestAnchor = i;
                }
            }
        }
        placeBeside(items[bestAnchor], items[bestItem], items);
        items[bestItem].placed = true;
    }
    std::vector<Rect> out;
    for (const Item& item : items) {
        out.push_back(item.logical);
    }
    return out;
}

const DisplayInfo* physicalHost(const std::vector<DisplayInfo>& displays, Point p) {
    // Containment goes first because distance cannot settle a shared edge: x = 1920 is at distance
    // 0 from both 0..1920 and 1920..3840, but only the second contains it.
    for (const auto& d : displays) {
        if (d.physicalBounds.contains(p)) {
            return &d;
        }
    }
    const DisplayInfo* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (const auto& d : displays) {
        const double dist = d.physicalBounds.squaredDistanceTo(p);
        if (dist < best) {
            best = dist;
            nearest = &d;
        }
    }
    return nearest;
}

} // namespace

std::vector<DisplayInfo> buildDisplayList(const std::vector<Monitor>& monitors,
                                          const std::optional<Monitor>& primary) {
    std::vector<DisplayInfo> displays;
    if (monitors.empty()) {
        return displays;
    }
    std::vector<Item> items;
    std::size_t anchor = 0;
    std::map<std::string, int> seen;
    // Items, displays and monitors share the same index, which the last loop relies on.
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const Monitor& m = monitors[i];
        DisplayInfo d;
        const bool named = m.name && !m.name->empty();
        // The number is the position in the whole list, named monitors included: an unnamed third
        // monitor is "Display 3".
        d.name = named ? *m.name : "Display " + std::to_string(i + 1);
        d.id = d.name;
        if (named) {
            const int count = ++seen[*m.name];
            if (count > 1) {
                d.id += " (" + std::to_string(count) + ")";
            }
        }
        d.physicalBounds = m.bounds;
        d.scaleFactor = usableScale(m.scaleFactor);
        // Matched by position, since names can be absent or repeated. Mirrored monitors with the
        // same origin can all be marked.
        d.isPrimary = primary && primary->bounds.x == m.bounds.x && primary->bounds.y == m.bounds.y;
        Item item;
        item.physical = m.bounds;
        item.scale = d.scaleFactor;
        item.logical.width = std::round(m.bounds.width / d.scaleFactor);
        item.logical.height = std::round(m.bounds.height / d.scaleFactor);
        items.push_back(item);
        displays.push_back(std::move(d));
    }
    // Walking backwards leaves the first marked display as anchor, the same one primaryDisplay
    // picks. With none marked, index 0 stays.
    for (std::size_t i = displays.size(); i-- > 0;) {
        if (displays[i].isPrimary) {
            anchor = i;
        }
    }
    const std::vector<Rect> logical = layOut(items, anchor);
    for (std::size_t i = 0; i < displays.size(); ++i) {
        DisplayInfo& d = displays[i];
        const Monitor& m = monitors[i];
        d.bounds = logical[i];
        const double s = d.scaleFactor;
        // The work area keeps its inset from the display's own corner: a 60 pixel bar at the top
        // with scale 1.5 moves the start down by 40.
        d.workArea = {d.bounds.x + std::round((m.workArea.x - m.bounds.x) / s),
                      d.bounds.y + std::round((m.workArea.y - m.bounds.y) / s),
                      std::round(m.workArea.width / s), std::round(m.workArea.height / s)};
    }
    return displays;
}

bool sameLayout(const std::vector<DisplayInfo>& a, const std::vector<DisplayInfo>& b) {
    // Exact comparison, order included: the same displays listed in another order count as a
    // change.
    return a == b;
}

Point physicalToLogical(const std::vector<DisplayInfo>& displays, Point physical) {
    const DisplayInfo* d = physicalHost(displays, physical);
    if (!d) {
        return physical;
    }
    // Only the offset inside the display is scaled. A point outside all displays is extended from
    // the nearest one with that display's factor.
    return {d->bounds.x + (physical.x - d->physicalBounds.x) / d->scaleFactor,
            d->bounds.y + (physical.y - d->physicalBounds.y) / d->scaleFactor};
}

Point logicalToPhysical(const std::vector<DisplayInfo>& displays, Point logical) {
    // As with physical points, containment decides shared edges before distance is tried.
    const DisplayInfo* d = displayContaining(displays, logical);
    if (!d) {
        d = nearestDisplay(displays, logical);
    }
    if (!d) {
        return logical;
    }
    return {d->physicalBounds.x + (logical.x - d->bounds.x) * d->scaleFactor,
            d->physicalBounds.y + (logical.y - d->bounds.y) * d->scaleFactor};
}

const DisplayInfo* primaryDisplay(const std::vector<DisplayInfo>& displays) {
    for (const auto& d : displays) {
        if (d.isPrimary) {
            return &d;
        }
    }
    return displays.empty() ? nullptr : &displays.front();
}

const DisplayInfo* displayById(const std::vector<DisplayInfo>& displays, const std::string& id) {
    for (const auto& d : displays) {
        if (d.id == id) {
            return &d;
        }
    }
    return nullptr;
}

const DisplayInfo* displayContaining(const std::vector<DisplayInfo>& displays, Point logical) {
    // Where mirrored displays overlap, the first in the list wins.
    for (const auto& d : displays) {
        if (d.bounds.contains(logical)) {
            return &d;
        }
    }
    return nullptr;
}

const DisplayInfo* nearestDisplay(const std::vector<DisplayInfo>& displays, Point logical) {
    const DisplayInfo* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (const auto& d : displays) {
        const double dist = d.bounds.squaredDistanceTo(logical);
        if (dist < best) {
            best = dist;
            nearest = &d;
        }
    }
    return nearest;
}

} // namespace tiko::ui
