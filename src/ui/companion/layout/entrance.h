#pragma once

namespace tiko::ui {

// A side of the work area that the character can leave or enter through.
enum class EdgeSide { Left, Right };

// -1 on the left, +1 on the right: the direction that leads off the screen.
constexpr double outwardSign(EdgeSide side) {
    return side == EdgeSide::Left ? -1.0 : 1.0;
}

// How the sprite is drawn while it slides through a screen edge: shifted sideways by `offset`
// sprite widths (negative toward the left) and tilted by `tiltDegrees` about its bottom centre,
// clipped to the character's box. An offset of ±1 puts the sprite wholly outside its box.
struct Entrance {
    double offset = 0;
    double tiltDegrees = 0;
    friend bool operator==(const Entrance&, const Entrance&) = default;
};

} // namespace tiko::ui
