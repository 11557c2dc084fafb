/*
 * Pairs movement changes with clips: a grab holds the character, a release starts a fall or lands
 * at once, and the check after each frame turns the first grounded frame of a fall into one
 * landing.
 */
#include "drag_and_drop.h"

namespace tiko::ui {

void DragAndDrop::dragStarted() {
    // A grab in mid-fall drops the pending landing, so afterFrame() plays none for it.
    wasFalling_ = false;
    movement_.hold();
    player_.play("dragged", PlayOptions::forced(REACTION));
}

void DragAndDrop::draggedTo(Point topLeft) {
    movement_.setPosition(topLeft, MovementMode::Held);
}

void DragAndDrop::dragEnded() {
    movement_.release();
    if (movement_.getSnapshot().mode == MovementMode::Falling) {
        player_.play("fall", PlayOptions::forced(REACTION));
        wasFalling_ = true;
    } else {
        playLanding();
    }
}

void DragAndDrop::afterFrame(bool transitionActive) {
    const MovementSnapshot& s = movement_.getSnapshot();
    if (!wasFalling_ || !s.grounded || s.mode == MovementMode::Held) {
        return;
    }
    wasFalling_ = false;
    if (!transitionActive) {
        playLanding();
    }
}

void DragAndDrop::playLanding() {
    player_.play("land", PlayOptions::forced(REACTION, [this] {
                     player_.play("idle", PlayOptions::forced(AMBIENT));
                 }));
}

} // namespace tiko::ui
