/*
 * Takes a hidden character through one visit at a screen edge: start or presentNow puts it on
 * stage, and update moves it along until the visit is hidden again. The avatar is then swapped
 * back once, with wasOnStage_ as the guard.
 */
#include "edge_visit_controller.h"

namespace tiko::ui {

void EdgeVisitController::start(EdgeSide side) {
    visit_.start(side);
    wasOnStage_ = true;
    stage(true);
}

void EdgeVisitController::presentNow(EdgeSide side) {
    visit_.present(side);
    wasOnStage_ = true;
    stage(true);
}

void EdgeVisitController::reset() {
    visit_.reset();
    // Clearing the flag keeps the next update from calling swapBack_ for a visit ended this way.
    wasOnStage_ = false;
    character_.setPace(1);
}

void EdgeVisitController::update(double dt) {
    const bool changed = visit_.update(dt);
    if (hidden()) {
        if (wasOnStage_) {
            wasOnStage_ = false;
            character_.setPace(1);
            swapBack_();
        }
        return;
    }
    stage(changed);
}

void EdgeVisitController::stage(bool changed) {
    const VisitStage now = visit_.stage();
    character_.place(visit_.position(character_.workArea(), character_.size()));
    character_.face(visit_.side(), visit_.facesOutward());
    if (now == VisitStage::Present) {
        // The announcement's own animation plays.
        character_.setPace(1);
        return;
    }
    const bool walking = now == VisitStage::Enter || now == VisitStage::Exit;
    character_.play(walking ? "walk" : "wave", changed);
    character_.setPace(now == VisitStage::Exit ? 2.5 : 1);
}

} // namespace tiko::ui
