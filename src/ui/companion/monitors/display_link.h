#pragma once

#include <string>

namespace tiko::ui {

// Where the linked display lies, seen from the display the link starts on.
enum class LinkDirection { Up, Down, Left, Right };

const char* toString(LinkDirection direction);

// A way from one display to another. The overlap is the stretch of the shared edge: x values for
// up and down, y values for left and right.
struct DisplayLink {
    std::string from;
    std::string to;
    LinkDirection direction = LinkDirection::Right;
    double overlapStart = 0;
    double overlapEnd = 0;
    bool touching = false; // the displays share an edge (within a couple of pixels)
    friend bool operator==(const DisplayLink&, const DisplayLink&) = default;
};

} // namespace tiko::ui
