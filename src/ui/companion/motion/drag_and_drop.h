#pragma once

#include "movement_controller.h"
#include "ui/companion/animation/animation_player.h"

namespace tiko::ui {

// The movement and animation side of picking the character up and dropping it: held while
// dragged, then it falls straight down and lands, or lands on the spot when dropped on the
// ground. The runtime adds its own steps (poses, announcements, visits) around these calls.
class DragAndDrop {
public:
    DragAndDrop(MovementController& movement, AnimationPlayer& player)
        : movement_(movement)
        , player_(player) {}

    // Holds the character and plays "dragged".
    void dragStarted();
    // Places the top-left corner (cursor minus the grab offset), clamped to the work area.
    void draggedTo(Point topLeft);
    // Lets go: "fall" in the air, else "land" and then "idle".
    void dragEnded();
    // Once per frame after the movement update: plays the landing of a fall. While a monitor
    // transition runs the landing belongs to the transition, so only the flag is cleared.
    void afterFrame(bool transitionActive = false);
    bool falling() const { return wasFalling_; }

private:
    void playLanding();

    MovementController& movement_;
    AnimationPlayer& player_;
    bool wasFalling_ = false;
};

} // namespace tiko::ui
