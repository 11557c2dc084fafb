/*
 * Feeds the character's place, size and walking speed to the away cycle, then applies the stage
 * the cycle reports to the character. The speed is handed over again before each step, so a
 * changed setting takes effect midway.
 */
#include "step_out_controller.h"

namespace tiko::ui {

void StepOutController::stepOut(double seconds) {
    cycle_.setWalkSpeed(character_.walkSpeed());
    cycle_.stepOutNow(character_.x(), character_.workArea(), character_.size(), seconds);
}

void StepOutController::hold(const std::string& reason) {
    cycle_.setWalkSpeed(character_.walkSpeed());
    cycle_.holdAway(reason, character_.x(), character_.workArea(), character_.size());
}

bool StepOutController::advance(double dt, bool leavingAllowed) {
    cycle_.setWalkSpeed(character_.walkSpeed());
    return cycle_.update(dt, character_.x(), character_.workArea(), character_.size(),
                         leavingAllowed);
}

void StepOutController::advanceAway(double dt) {
    advance(dt, false);
}

// The cycle advances first, so the two end stages return early: Away only restores the pace,
// Visible also goes back to idle. Neither places the character again.
void StepOutController::advanceMoving(double dt) {
    const bool changed = advance(dt, false);
    const AwayStage stage = cycle_.stage();
    if (stage == AwayStage::Away) {
        character_.setPace(1);
        return;
    }
    if (stage == AwayStage::Visible) {
        character_.rest();
        return;
    }
    character_.place(cycle_.position(character_.workArea(), character_.size()));
    character_.face(cycle_.side(), cycle_.facesOutward());
    const bool walking =
        stage == AwayStage::Approach || stage == AwayStage::Exit || stage == AwayStage::Enter;
    character_.play(walking ? "walk" : "wave", changed);
    // The exit clip plays faster: an animation speed of 1.5 becomes 3.3.
    character_.setPace(stage == AwayStage::Exit ? 2.2 : 1);
}

bool StepOutController::advanceVisible(double dt, bool leavingAllowed) {
    advance(dt, leavingAllowed);
    return cycle_.isTransitioning();
}

} // namespace tiko::ui
