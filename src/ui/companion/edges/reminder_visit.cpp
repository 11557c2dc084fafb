/*
 * Runs a visit from a screen edge as a stage machine: peek, enter, stay, exit, hide. start() or
 * present() picks the side, update() carries the timed stages forward, and leave() ends the stay.
 * entrance() and position() read the same stage and elapsed time, one for the sprite's shift and
 * the other for where it stands.
 */
#include "ui/companion/edges/reminder_visit.h"

#include "ui/companion/edges/edge_entrances.h"
#include "ui/companion/edges/edge_geometry.h"

namespace tiko::ui {

namespace {

// The enter and exit lengths also scale the movement in position(), so stage and motion end
// together. The peek and hide lengths must cover the 0.65 s and 0.35 s slides in the entrance
// functions, or the sprite jumps.
constexpr double kVisitPeekSeconds = 1.6;
constexpr double kVisitEnterSeconds = 1.1;
constexpr double kVisitExitSeconds = 0.9;
constexpr double kVisitHideSeconds = 0.35;

struct TimedVisitStage {
    double seconds;
    VisitStage next;
};

// Hidden and Present have no length: the visit rests there until a call moves it on.
std::optional<TimedVisitStage> timedVisit(VisitStage stage) {
    switch (stage) {
    case VisitStage::Peek:
        return TimedVisitStage{kVisitPeekSeconds, VisitStage::Enter};
    case VisitStage::Enter:
        return TimedVisitStage{kVisitEnterSeconds, VisitStage::Present};
    case VisitStage::Exit:
        return TimedVisitStage{kVisitExitSeconds, VisitStage::Hide};
    case VisitStage::Hide:
        return TimedVisitStage{kVisitHideSeconds, VisitStage::Hidden};
    default:
        return std::nullopt;
    }
}

} // namespace

const char* toString(VisitStage stage) {
    switch (stage) {
    case VisitStage::Hidden:
        return "hidden";
    case VisitStage::Peek:
        return "peek";
    case VisitStage::Enter:
        return "enter";
    case VisitStage::Present:
        return "present";
    case VisitStage::Exit:
        return "exit";
    case VisitStage::Hide:
        return "hide";
    }
    return "hidden";
}

// Begins again from the peek whatever stage is running.
void ReminderVisit::start(EdgeSide side) {
    side_ = side;
    moveTo(VisitStage::Peek);
}

void ReminderVisit::present(EdgeSide side) {
    side_ = side;
    moveTo(VisitStage::Present);
}

void ReminderVisit::leave() {
    // Starting the exit over while it runs would pop the character back inside the edge.
    if (stage_ != VisitStage::Hidden && stage_ != VisitStage::Exit && stage_ != VisitStage::Hide) {
        moveTo(VisitStage::Exit);
    }
}

void ReminderVisit::reset() {
    moveTo(VisitStage::Hidden);
}

bool ReminderVisit::update(double dt) {
    const VisitStage before = stage_;
    elapsed_ += dt;
    for (auto current = timedVisit(stage_); current && elapsed_ >= current->seconds;
         current = timedVisit(stage_)) {
        // Saved before moveTo() clears elapsed_, then put back as the start of the next stage.
        // Peek at 1.5 s with dt 0.2 reaches 1.7, so Enter begins at 0.1 s. A long dt can pass
        // several stages, but the loop stops at Present or Hidden.
        const double left = elapsed_ - current->seconds;
        moveTo(current->next);
        elapsed_ = left;
    }
    return stage_ != before;
}

std::optional<Entrance> ReminderVisit::entrance() const {
    switch (stage_) {
    case VisitStage::Hidden:
        return std::nullopt;
    case VisitStage::Peek:
        return peekingIn(side_, elapsed_);
    case VisitStage::Enter:
        return steppingIn(side_, elapsed_);
    case VisitStage::Hide:
        return slippingOut(side_, elapsed_);
    case VisitStage::Present:
    case VisitStage::Exit:
        break;
    }
    // Present and Exit draw the sprite unshifted and upright; during Exit the movement comes from
    // position().
    return Entrance{};
}

Point ReminderVisit::position(const Rect& bounds, Size size) const {
    const EdgeGeometry geometry(bounds, size);
    // Peek and Hide keep this x, as their motion is the sprite's shift in entrance().
    double x = geometry.edge(side_);
    if (stage_ == VisitStage::Present) {
        x = geometry.inner(side_);
    } else if (stage_ == VisitStage::Enter) {
        x = geometry.steppingIn(side_, elapsed_ / kVisitEnterSeconds);
    } else if (stage_ == VisitStage::Exit) {
        x = geometry.steppingOut(side_, elapsed_ / kVisitExitSeconds);
    }
    return {x, geometry.groundY()};
}

void ReminderVisit::moveTo(VisitStage stage) {
    stage_ = stage;
    elapsed_ = 0;
}

} // namespace tiko::ui
