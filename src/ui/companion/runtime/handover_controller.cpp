/*
 * Drives a handover by turning each stage the AvatarHandover reaches into calls on the character
 * and the avatar swapper. begin() hands it the walking speed, position, work area and size, then
 * each update() advances it, reacts to stage changes and copies its position, facing and clip to
 * the character. The swaps report back through avatarReady(), and finish() clears the visitor
 * whether the sequence ran out or was aborted.
 */
#include "handover_controller.h"

namespace tiko::ui {

HandoverController::HandoverController(StageCharacter& character, AvatarSwapper& avatars,
                                       ChosenId chosen, PageLogSink& sink)
    : character_(character)
    , avatars_(avatars)
    , chosen_(std::move(chosen))
    , log_("APP", sink)
    , handover_(sink) {}

void HandoverController::begin(const std::string& visitorId) {
    visitor_ = visitorId;
    handover_.setSpeed(character_.walkSpeed());
    handover_.start(character_.x(), character_.workArea(), character_.size());
    character_.stop();
    log_.info("Handing the desk over to \"" + visitorId + "\"");
    update(0);
}

void HandoverController::abort() {
    if (!handover_.isActive()) {
        return;
    }
    handover_.reset();
    // The visitor may still be showing, so the chosen avatar is put back, without a callback
    // because the handover has already been reset.
    if (!avatars_.isShowing(chosen_())) {
        avatars_.swap(chosen_(), false);
    }
    finish();
}

void HandoverController::swapTo(const std::string& id) {
    avatars_.swap(id, false, [this] {
        // The speed is read again after the swap, since it belongs to the avatar now showing, and
        // is set before the handover moves on.
        handover_.setSpeed(character_.walkSpeed());
        handover_.avatarReady();
    });
}

void HandoverController::update(double dt) {
    handover_.update(dt, character_.workArea(), character_.size());
    bool changed = false;
    // A swap that needs no loading settles at once and moves the handover straight on.
    while (handover_.stage() != lastStage_) {
        // Recorded before the swap starts: a swap that settles at once changes the stage inside
        // this loop, and the next check must see that as new.
        lastStage_ = handover_.stage();
        changed = true;
        if (lastStage_ == HandoverStage::Swapping) {
            swapTo(visitor_.value_or(chosen_()));
        } else if (lastStage_ == HandoverStage::Restoring) {
            swapTo(chosen_());
        }
    }
    character_.place(handover_.position());
    const HandoverStage now = lastStage_;
    if (now == HandoverStage::Idle) {
        // Holds just for the update that reached Idle, so later idle updates don't finish a second
        // time.
        if (changed) {
            finish();
        }
        return;
    }
    character_.face(handover_.side(), handover_.facesOutward());
    double pace = 1;
    switch (now) {
    case HandoverStage::Clearing:
        pace = 2.4;
        break;
    case HandoverStage::Arriving:
        pace = 0.7;
        break;
    case HandoverStage::Departing:
        pace = 1.6;
        break;
    default:
        break;
    }
    if (now == HandoverStage::Peeking) {
        character_.play("idle", changed);
    } else if (now == HandoverStage::Clearing || now == HandoverStage::Arriving ||
               now == HandoverStage::Departing || now == HandoverStage::Returning) {
        character_.play("walk", changed);
    }
    character_.setPace(pace);
}

void HandoverController::finish() {
    visitor_.reset();
    lastStage_ = HandoverStage::Idle;
    character_.rest();
    log_.info("Handover finished");
}

} // namespace tiko::ui
