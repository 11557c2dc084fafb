#include "ui/companion/edges/reminder_visit.h"

#include "ui/companion/edges/edge_entrances.h"
#include "ui/companion/edges/edge_geometry.h"

namespace tiko::ui {

namespace {

constexpr double kPeekSeconds = 1.6;
constexpr double kEnterSeconds = 1.1;
constexpr double kExitSeconds = 0.9;
constexpr double kHideSeconds = 0.35;

struct TimedStage {
    double seconds;
    VisitStage next;
};

std::optional<TimedStage> timed(VisitStage stage) {
    switch (stage) {
    case VisitStage::Peek:
        return TimedStage{kPeekSeconds, VisitStage::Enter};
    case VisitStage::Enter:
        return TimedStage{kEnterSeconds, VisitStage::Present};
    case VisitStage::Exit:
        return TimedStage{kExitSeconds, VisitStage::Hide};
    case VisitStage::Hide:
        return TimedStage{kHideSeconds, VisitStage::Hidden};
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
    for (auto current = timed(stage_); current && elapsed_ >= current->seconds;
         current = timed(stage_)) {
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
    return Entrance{};
}

Point ReminderVisit::position(const Rect& bounds, Size size) const {
    const EdgeGeometry geometry(bounds, size);
    double x = geometry.edge(side_);
    if (stage_ == VisitStage::Present) {
        x = geometry.inner(side_);
    } else if (stage_ == VisitStage::Enter) {
        x = geometry.steppingIn(side_, elapsed_ / kEnterSeconds);
    } else if (stage_ == VisitStage::Exit) {
        x = geometry.steppingOut(side_, elapsed_ / kExitSeconds);
    }
    return {x, geometry.groundY()};
}

void ReminderVisit::moveTo(VisitStage stage) {
    stage_ = stage;
    elapsed_ = 0;
}

} // namespace tiko::ui
