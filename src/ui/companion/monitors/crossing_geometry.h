#pragma once

#include "ui/companion/monitors/display_topology.h"

namespace tiko::ui {

// Where the character goes on each side of a move along a link, for a character of `size`
// standing at `at` on `from`.
//
// Logical pixels of displays with different scale factors are of different physical sizes, so
// along a shared top or bottom edge the same logical x is not the same spot on both sides. The
// character walks to a spot of the edge that physically faces the other display and comes out
// physically above or below where it jumped. Its height on the destination is fixed by the
// direction: its ground going up, left or right, its top going down (it falls from there).

// The x to walk to before the jump: the side's end of the walkable range for left and right,
// the crossing of the shared edge for up and down.
double walkTargetX(const DisplayLink& link, const DisplayInfo& from, const DisplayInfo& to,
                   Point at, Size size);

// The top-left corner on the destination, inside its walkable area.
Point landingPoint(const DisplayLink& link, const DisplayInfo& from, const DisplayInfo& to,
                   Point at, Size size);

} // namespace tiko::ui
