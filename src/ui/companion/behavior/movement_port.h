#pragma once

#include "ui/shared/displays/desktop_geometry.h"
#include "ui/companion/motion/movement_mode.h"

#include <functional>
#include <optional>

namespace tiko::ui {

// What the behaviour needs from the character's movement. The runtime implements it over its
// MovementController and Boundaries; all values are logical desktop pixels, a position is the
// top-left corner of the character's box.

// The current work area as the behaviour sees it: the walkable range of x, the top of the work
// area and the ground line (the y of a character standing on the bottom of the work area).
struct WalkArea {
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double groundY = 0;
};

class MovementPort {
public:
    virtual ~MovementPort() = default;

    virtual Point position() const = 0;
    virtual MovementMode mode() const = 0;
    virtual WalkArea area() const = 0;
    // Px per second of a dash; the walking speed when the pack has no running speed.
    virtual double runSpeed() const = 0;

    // Cancels a walk in progress (its callback gets Cancelled), then walks at walking speed to
    // round(x) clamped into the walkable range. The callback runs once when this walk ends.
    virtual void walkTo(double x, std::function<void(WalkOutcome)> done) = 0;
    // Faces the side of x as seen from the character's centre.
    virtual void faceToward(double x) = 0;
    // Cancels the walk; a walking character stands.
    virtual void stop() = 0;
    // Places the character (clamped into the work area), in `mode` or the current one; cancels
    // a walk in progress.
    virtual void setPosition(Point point, std::optional<MovementMode> mode) = 0;
};

} // namespace tiko::ui
