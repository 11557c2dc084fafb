/*
 * Lets behaviour code move the character and ask for its walkable area through a port, without
 * holding the controller or the boundaries itself. The adapter keeps no state of its own, so every
 * answer reflects those two objects at the time of the call.
 */
#pragma once

#include "ui/companion/behavior/movement_port.h"
#include "ui/companion/motion/movement_controller.h"

namespace tiko::ui {

// The behaviour's view of the runtime's MovementController and Boundaries.
class RuntimeMovement final : public MovementPort {
public:
    RuntimeMovement(MovementController& movement, Boundaries& boundaries)
        : movement_(movement)
        , boundaries_(boundaries) {}

    Point position() const override;
    MovementMode mode() const override;
    WalkArea area() const override;
    double runSpeed() const override { return movement_.getRunSpeed(); }
    void walkTo(double x, std::function<void(WalkOutcome)> done) override;
    void faceToward(double x) override { movement_.faceToward(x); }
    void stop() override { movement_.stop(); }
    void setPosition(Point point, std::optional<MovementMode> mode) override;

private:
    // Both are borrowed, so they must outlive this object.
    MovementController& movement_;
    Boundaries& boundaries_;
};

} // namespace tiko::ui
