#pragma once

#include "desktop_geometry.h"
#include "monitor.h"

#include <optional>
#include <string>
#include <vector>

namespace tiko::ui {

// One display in the page's logical desktop.
struct DisplayInfo {
    std::string id;   // the monitor's name, " (k)" for repeats, or "Display {n}"
    std::string name; // the monitor's name or "Display {n}"
    Rect bounds;      // logical
    Rect workArea;    // logical
    Rect physicalBounds;
    double scaleFactor = 1;
    bool isPrimary = false;
    friend bool operator==(const DisplayInfo&, const DisplayInfo&) = default;
};

// Builds the display list from the host's monitors.
//
// Each display's logical size is its physical size divided by its own scale factor. Logical
// origins are not each display's physical origin divided by its own factor: with mixed factors
// that makes neighbours overlap or drift apart. Instead the primary display (else the first)
// keeps origin / factor, and the others are laid out outward from it, nearest first, each beside
// the display it lies next to: displays that touch physically touch logically, gaps stay gaps,
// the offset along the shared edge is kept, and no two displays that are apart physically
// overlap logically. With one factor everywhere this is the plain division.
std::vector<DisplayInfo> buildDisplayList(const std::vector<Monitor>& monitors,
                                          const std::optional<Monitor>& primary);

// The same id, scale factor, bounds, work area, physical bounds and primary flag, in order.
// (Physical bounds and the primary flag count too: conversions and primary() depend on them.)
bool sameLayout(const std::vector<DisplayInfo>& a, const std::vector<DisplayInfo>& b);

// Conversions of points through a display list; with no displays points pass unchanged.
Point physicalToLogical(const std::vector<DisplayInfo>& displays, Point physical);
Point logicalToPhysical(const std::vector<DisplayInfo>& displays, Point logical);

// The display marked primary, else the first; none without displays.
const DisplayInfo* primaryDisplay(const std::vector<DisplayInfo>& displays);
const DisplayInfo* displayById(const std::vector<DisplayInfo>& displays, const std::string& id);
// The display whose logical bounds contain the point, or none.
const DisplayInfo* displayContaining(const std::vector<DisplayInfo>& displays, Point logical);
// The display nearest to the point (0 inside), the first on a tie; none only without displays.
const DisplayInfo* nearestDisplay(const std::vector<DisplayInfo>& displays, Point logical);

} // namespace tiko::ui
