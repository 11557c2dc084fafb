#pragma once

#include "ui/companion/animation/animation_player.h"
#include "ui/companion/layout/entrance.h"
#include "ui/companion/motion/boundaries.h"
#include "ui/companion/motion/interaction_controller.h"
#include "ui/companion/motion/movement_controller.h"

#include <string>

namespace tiko::ui {

// What the screen-edge choreography (step-out, edge visits, handovers) does to the character:
// puts it where the stage says, turns it, plays the stage's clip at the stage's pace.
class StageCharacter {
public:
    StageCharacter(MovementController& movement, AnimationPlayer& player,
                   const Boundaries& boundaries, InteractionController& interaction,
                   const double& animationSpeed)
        : movement_(movement)
        , player_(player)
        , boundaries_(boundaries)
        , interaction_(interaction)
        , animationSpeed_(animationSpeed) {}

    double x() const { return movement_.getSnapshot().position.x; }
    const Rect& workArea() const { return boundaries_.currentBounds(); }
    const Size& size() const { return boundaries_.companionSize(); }
    double walkSpeed() const { return movement_.config().walkSpeed; }

    void place(Point at) { movement_.setPosition(at, MovementMode::Idle); }
    // Faces off the screen through `side`, or back in from it.
    void face(EdgeSide side, bool outward) {
        const double away = outwardSign(side) * (outward ? 1 : -1) * kFarPx;
        movement_.faceToward(x() + away);
    }
    // A stage's clip: critical, restarted when the stage has just changed.
    void play(const std::string& clip, bool stageChanged) {
        PlayOptions options;
        options.priority = CRITICAL;
        options.force = stageChanged;
        player_.play(clip, options);
    }
    // The stage's pace relative to the user's animation speed; 1 restores it.
    void setPace(double factor) { player_.setSpeed(animationSpeed_ * factor); }
    void rest() {
        setPace(1);
        PlayOptions options;
        options.priority = AMBIENT;
        options.force = true;
        player_.play("idle", options);
    }
    void stop() { movement_.stop(); }
    void passClicksThrough() { interaction_.passClicksThrough(); }

private:
    static constexpr double kFarPx = 10'000;

    MovementController& movement_;
    AnimationPlayer& player_;
    const Boundaries& boundaries_;
    InteractionController& interaction_;
    const double& animationSpeed_;
};

} // namespace tiko::ui
