/*
 * Runs one move between displays as a stage machine. begin() finds the link and starts the walk,
 * then update() advances the stages by a flag, by elapsed time or by the character touching
 * ground. The current display changes in the middle, in jump(), through onEnterDisplay. finish()
 * and cancel() both return to Idle, which is what lets begin() accept another move.
 */
#include "ui/companion/monitors/monitor_transition.h"

#include "ui/companion/monitors/crossing_geometry.h"

#include <utility>

namespace tiko::ui {

const char* toString(TransitionStage stage) {
    switch (stage) {
    case TransitionStage::Idle:
        return "idle";
    case TransitionStage::ApproachingEdge:
        return "approaching_edge";
    case TransitionStage::Looking:
        return "looking";
    case TransitionStage::Jumping:
        return "jumping";
    case TransitionStage::Falling:
        return "falling";
    case TransitionStage::Landing:
        return "landing";
    case TransitionStage::Recovering:
        return "recovering";
    }
    return "idle";
}

MonitorTransition::MonitorTransition(const DisplayTopology& topology, DisplayLookup displays,
                                     TransitionCharacter& character, PageLogSink& sink)
    : topology_(topology)
    , displays_(std::move(displays))
    , character_(character)
    , log_("DISPLAY", sink) {}

bool MonitorTransition::begin(const std::string& fromId, LinkDirection direction,
                              TransitionCallbacks callbacks) {
    if (isActive()) {
        return false;
    }
    const Point at = character_.position();
    const bool vertical = direction == LinkDirection::Up || direction == LinkDirection::Down;
    // Links up and down are measured along x, those left and right along y.
    const DisplayLink* link = topology_.linkIn(fromId, direction, vertical ? at.x : at.y);
    if (!link) {
        log_.debug(std::string("No display ") + toString(direction) + " of " + fromId);
        return false;
    }
    const DisplayInfo* from = topology_.byId(fromId);
    // The topology may still know a display that the lookup no longer finds, so the destination is
    // asked for there.
    const DisplayInfo* to = displays_(link->to);
    if (!from || !to) {
        log_.debug("Display " + link->to + " is gone");
        return false;
    }
    log_.info("Monitor transition requested: " + fromId + " -> " + link->to + " (" +
              toString(direction) + ")");
    // Copied, because the move lasts many frames and the pointers belong to the topology and the
    // lookup.
    link_ = *link;
    from_ = *from;
    to_ = *to;
    callbacks_ = std::move(callbacks);
    moveTo(TransitionStage::ApproachingEdge);
    character_.play("walk");
    // Made before walkTo(), which may report the end at once when the character is already there.
    // The callback only sets the flag; the next update() acts on it.
    walkEnded_ = std::make_shared<bool>(false);
    std::weak_ptr<bool> ended = walkEnded_;
    character_.walkTo(walkTargetX(*link_, from_, to_, at, character_.size()), [ended] {
        if (const auto flag = ended.lock()) {
            *flag = true;
        }
    });
    return true;
}

void MonitorTransition::update(double dt) {
    // Time since the last moveTo(), which sets it back to 0. With frames of 0.1 s the look of 0.45
    // s ends on the fifth.
    elapsed_ += dt;
    switch (stage_) {
    case TransitionStage::ApproachingEdge:
        if (*walkEnded_) {
            moveTo(TransitionStage::Looking);
        }
        break;
    case TransitionStage::Looking:
        if (elapsed_ >= kLookSeconds) {
            jump();
        }
        break;
    case TransitionStage::Jumping:
    case TransitionStage::Falling:
        if (character_.isGrounded()) {
            land();
        }
        break;
    case TransitionStage::Recovering:
        if (elapsed_ >= kRecoverSeconds) {
            finish();
        }
        break;
    case TransitionStage::Landing:
    case TransitionStage::Idle:
        break;
    }
}

void MonitorTransition::cancel() {
    if (!isActive()) {
        return;
    }
    // Noted before the stage changes. Only the approach has a walk to stop; a character already
    // falling is left to fall.
    const bool walking = stage_ == TransitionStage::ApproachingEdge;
    log_.info("Monitor transition cancelled");
    moveTo(TransitionStage::Idle);
    // Dropped before stopWalking(), so the end of the walk it reports finds no flag to set.
    walkEnded_.reset();
    link_.reset();
    callbacks_ = {};
    if (walking) {
        character_.stopWalking();
    }
}

void MonitorTransition::moveTo(TransitionStage stage) {
    log_.debug(std::string("transition ") + toString(stage_) + " -> " + toString(stage));
    stage_ = stage;
    elapsed_ = 0;
}

void MonitorTransition::jump() {
    moveTo(TransitionStage::Jumping);
    character_.play("jump");
    // Taken before entering: the new work area may pull the character into it.
    const Point landing =
        landingPoint(*link_, from_, to_, character_.position(), character_.size());
    // Has to come before placeFalling(), which takes a point of the current display.
    if (callbacks_.onEnterDisplay) {
        callbacks_.onEnterDisplay(to_);
    }
    character_.placeFalling(landing);
    moveTo(TransitionStage::Falling);
}

void MonitorTransition::land() {
    moveTo(TransitionStage::Landing);
    character_.play("land");
    // Landing passes within this call; the time for the clip is counted in Recovering.
    moveTo(TransitionStage::Recovering);
}

void MonitorTransition::finish() {
    log_.info("Monitor transition complete");
    moveTo(TransitionStage::Idle);
    link_.reset();
    walkEnded_.reset();
    // Moved out first: a begin() made from onComplete fills callbacks_ again while this one is
    // still running.
    const TransitionCallbacks callbacks = std::exchange(callbacks_, {});
    character_.rest();
    // Last, and with the move already over, so the caller may start the next one from here.
    if (callbacks.onComplete) {
        callbacks.onComplete();
    }
}

} // namespace tiko::ui
