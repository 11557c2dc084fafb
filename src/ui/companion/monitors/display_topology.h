#pragma once

#include "ui/companion/monitors/display_link.h"
#include "ui/shared/displays/display_info.h"

#include <string>
#include <vector>

namespace tiko::ui {

// How the displays of one layout reach each other. Displays that share an edge are linked across
// it; a display that shares no edge is linked to the display whose centre is nearest, so every
// display of a layout with two or more has a way out.
class DisplayTopology {
public:
    // Edges this close count as shared: rounding of scaled layouts leaves a pixel or two.
    static constexpr double kTouchTolerance = 2;

    DisplayTopology() = default;
    explicit DisplayTopology(std::vector<DisplayInfo> displays);

    const std::vector<DisplayLink>& allLinks() const { return links_; }
    std::vector<DisplayLink> linksFrom(const std::string& id) const;
    // The link in that direction whose overlap holds the coordinate (edges included), else the
    // one whose overlap is nearest to it; none without a link in that direction.
    const DisplayLink* linkIn(const std::string& id, LinkDirection direction,
                              double coordinate) const;
    // The coordinate moved into the link's overlap, rounded.
    static double crossingPoint(const DisplayLink& link, double coordinate);

    const DisplayInfo* byId(const std::string& id) const;
    const std::vector<DisplayInfo>& displays() const { return displays_; }

private:
    std::vector<DisplayInfo> displays_;
    std::vector<DisplayLink> links_;
};

} // namespace tiko::ui
