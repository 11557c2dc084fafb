#pragma once

#include "ui/companion/monitors/display_link.h"
#include "ui/shared/displays/display_info.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tiko::ui {

inline void PrintTo(const DisplayLink& l, std::ostream* out) {
    *out << l.from << " -> " << l.to << " " << toString(l.direction) << " [" << l.overlapStart
         << ", " << l.overlapEnd << "]" << (l.touching ? " touching" : " apart");
}

inline void PrintTo(const Point& p, std::ostream* out) {
    *out << "(" << p.x << ", " << p.y << ")";
}

} // namespace tiko::ui

namespace tiko::test {

// A display at scale 1 whose work area is its bounds less a task bar along the bottom.
inline ui::DisplayInfo display(std::string id, ui::Rect bounds, double taskbar = 0,
                               bool primary = false) {
    ui::DisplayInfo d;
    d.id = id;
    d.name = std::move(id);
    d.bounds = bounds;
    d.workArea = {bounds.x, bounds.y, bounds.width, bounds.height - taskbar};
    d.physicalBounds = bounds;
    d.isPrimary = primary;
    return d;
}

// A monitor as the host reports it, in physical pixels, with a task bar along the bottom.
inline ui::Monitor monitor(std::string name, ui::Rect bounds, double scale, double taskbar = 0) {
    return {std::move(name), bounds,
            ui::Rect{bounds.x, bounds.y, bounds.width, bounds.height - taskbar}, scale};
}

// The displays of monitors laid out as the page does it, the first one primary.
inline std::vector<ui::DisplayInfo> laidOut(const std::vector<ui::Monitor>& monitors) {
    return ui::buildDisplayList(monitors, monitors.front());
}

} // namespace tiko::test
