/*
 * Turns the steps of a drag into movement calls and forced animations. A release in the air sets a
 * flag, and the per-frame call uses it to play the landing once the snapshot shows the ground
 * again.
 */
#include "drag_and_drop.h"

namespace tiko::ui {
namespace {

PlayOptions forced(int priority, std::function<void()> onFinish = {}) {
    PlayOptions options;
    options.priority = priority;
    options.force = true;
    options.onFinish = std::move(onFinish);
    return options;
}

} // namespace

void DragAndDrop::dragStarted() {
    // Catching the character in mid-fall drops the landing that the earlier release still owed.
    wasFalling_ = false;
    movement_.hold();
    player_.play("dragged", forced(REACTION));
}

void DragAndDrop::draggedTo(Point topLeft) {
    movement_.setPosition(topLeft, MovementMode::Held);
}

void DragAndDrop::dragEnded() {
    movement_.release();
    // release has already published, so the snapshot holds the mode it chose.
    if (movement_.getSnapshot().mode == MovementMode::Falling) {
        player_.play("fall", forced(REACTION));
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
    player_.play("land", forced(REACTION, [this] { player_.play("idle", forced(AMBIENT)); }));
}

} // namespace tiko::ui
