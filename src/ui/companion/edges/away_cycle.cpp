/*
 * Drives the character out through a side of the work area and back as a stage machine: an
 * optional walk, a step onto the edge, a slide out, a wait, then a peek and a step back in. stage_
 * and elapsed_, the seconds spent in that stage, carry the progress, and update() moves them on
 * with the caller's dt. Requests and holds start or cut short a trip by changing the stage, while
 * entrance() and position() derive the drawing from the same two values. Holds and a manual away
 * time outrank the configured timer.
 */
#include "ui/companion/edges/away_cycle.h"

#include "ui/companion/edges/edge_entrances.h"

#include <algorithm>

namespace tiko::ui {

namespace {

// position() divides elapsed_ by the exit and enter lengths, so the movement ends exactly when its
// stage does. The hide length equals the 0.35 s slide of slippingOut(); a shorter stage would drop
// the sprite before it is wholly outside.
constexpr double kExitSeconds = 0.9;
constexpr double kHideSeconds = 0.35;
constexpr double kPeekSeconds = 1.4;
constexpr double kEnterSeconds = 1.0;
constexpr double kShortestStepOut = 1;

// The length of a stage that ends on its own, and the stage after it.
struct TimedStage {
    double seconds;
    AwayStage next;
};

// Visible, Approach and Away yield nothing because their end depends on holds, settings or
// distance, which update() checks itself.
std::optional<TimedStage> timed(AwayStage stage) {
    switch (stage) {
    case AwayStage::Exit:
        return TimedStage{kExitSeconds, AwayStage::Hide};
    case AwayStage::Hide:
        return TimedStage{kHideSeconds, AwayStage::Away};
    case AwayStage::Peek:
        return TimedStage{kPeekSeconds, AwayStage::Enter};
    case AwayStage::Enter:
        return TimedStage{kEnterSeconds, AwayStage::Visible};
    default:
        return std::nullopt;
    }
}

} // namespace

const char* toString(AwayStage stage) {
    switch (stage) {
    case AwayStage::Visible:
        return "visible";
    case AwayStage::Approach:
        return "approach";
    case AwayStage::Exit:
        return "exit";
    case AwayStage::Hide:
        return "hide";
    case AwayStage::Away:
        return "away";
    case AwayStage::Peek:
        return "peek";
    case AwayStage::Enter:
        return "enter";
    }
    return "visible";
}

void AwayCycle::setConfig(const AwayConfig& config) {
    config_ = config;
    // A character already peeking or entering also gets here, but returnNow() lets those stages
    // run on.
    if (!config.enabled && !manualAwaySeconds_ && holds_.empty() && stage_ != AwayStage::Visible) {
        returnNow();
    }
}

void AwayCycle::setWalkSpeed(double pxPerSecond) {
    if (pxPerSecond > 0) {
        walkSpeed_ = pxPerSecond;
    }
}

void AwayCycle::stepOutNow(double x, const Rect& bounds, Size size, std::optional<double> seconds) {
    // Set before the stage check so that a trip under way takes the new length too. Time already
    // spent in Away counts: after 100 s away, asking for 60 s ends the wait at the next update
    // unless a hold remains.
    manualAwaySeconds_ = std::max(kShortestStepOut, seconds.value_or(config_.awaySeconds));
    // Already on the way out or gone: starting over would pop the character back on screen.
    if (!isLeaving() && !isAway()) {
        beginExit(x, EdgeGeometry(bounds, size));
    }
}

void AwayCycle::holdAway(const std::string& reason, double x, const Rect& bounds, Size size) {
    // Reasons form a set, so holding the same one twice still takes a single release.
    if (reason.empty() || !holds_.insert(reason).second) {
        return;
    }
    if (stage_ == AwayStage::Visible || stage_ == AwayStage::Peek || stage_ == AwayStage::Enter) {
        beginExit(x, EdgeGeometry(bounds, size));
    }
}

void AwayCycle::releaseAway(const std::string& reason) {
    holds_.erase(reason);
    if (!holds_.empty() || stage_ == AwayStage::Visible) {
        return;
    }
    // The manual time runs only in Away; in earlier stages elapsed_ measures something else, so
    // the trip goes on. Once Away has lasted long enough, a hold was all that kept the character
    // out and it returns here.
    if (manualAwaySeconds_ && (stage_ != AwayStage::Away || elapsed_ < *manualAwaySeconds_)) {
        return;
    }
    returnNow();
}

// Leaves holds_ untouched. Peek and Enter are not restarted, since moveTo() would set their
// progress back to zero.
void AwayCycle::returnNow() {
    manualAwaySeconds_.reset();
    switch (stage_) {
    case AwayStage::Visible:
    case AwayStage::Approach: // still on screen: it just stops leaving
        moveTo(AwayStage::Visible);
        break;
    case AwayStage::Exit:
    case AwayStage::Hide:
    case AwayStage::Away:
        moveTo(AwayStage::Peek);
        break;
    case AwayStage::Peek:
    case AwayStage::Enter:
        break;
    }
}

// Jumps to Visible without playing the return, and forgets holds and the manual time; settings,
// walk speed and side stay.
void AwayCycle::reset() {
    moveTo(AwayStage::Visible);
    manualAwaySeconds_.reset();
    holds_.clear();
}

bool AwayCycle::update(double dt, double x, const Rect& bounds, Size size, bool leavingAllowed) {
    const EdgeGeometry geometry(bounds, size);
    const AwayStage before = stage_;
    double time = dt;
    // Each pass ends a stage and hands the time left over to the next one.
    for (;;) {
        // The walk is measured in distance, so it bypasses elapsed_ and reports the unused time
        // itself.
        if (stage_ == AwayStage::Approach) {
            const std::optional<double> left = approach(time, geometry);
            if (!left) {
                break;
            }
            moveTo(AwayStage::Exit);
            time = *left;
            continue;
        }
        elapsed_ += time;
        if (stage_ == AwayStage::Visible) {
            // elapsed_ keeps growing while leaving is not allowed, so an overdue visit ends at the
            // first update that allows it. The walk or exit then starts moving at the next update.
            if (holds_.empty() && config_.enabled && leavingAllowed &&
                elapsed_ >= config_.visitSeconds) {
                beginExit(x, geometry);
            }
            break;
        }
        if (stage_ == AwayStage::Away) {
            if (holds_.empty() && elapsed_ >= awayLimit()) {
                manualAwaySeconds_.reset();
                moveTo(AwayStage::Peek);
            }
            break;
        }
        // The dereference relies on Approach, Visible and Away being handled above; a new stage
        // needs an entry in timed() or a branch of its own.
        const TimedStage current = *timed(stage_);
        if (elapsed_ < current.seconds) {
            break;
        }
        // Taken before moveTo() clears elapsed_. Exit at 0.8 s with dt 0.2 reaches 1.0, so Hide
        // starts with 0.1 s.
        time = elapsed_ - current.seconds;
        moveTo(current.next);
    }
    return stage_ != before;
}

bool AwayCycle::isLeaving() const {
    return stage_ == AwayStage::Approach || stage_ == AwayStage::Exit || stage_ == AwayStage::Hide;
}

bool AwayCycle::isTransitioning() const {
    return isLeaving() || stage_ == AwayStage::Peek || stage_ == AwayStage::Enter;
}

std::optional<Entrance> AwayCycle::entrance() const {
    switch (stage_) {
    case AwayStage::Exit:
        return Entrance{};
    case AwayStage::Hide:
        return slippingOut(side_, elapsed_);
    case AwayStage::Peek:
        return peekingIn(side_, elapsed_);
    case AwayStage::Enter:
        return steppingIn(side_, elapsed_);
    default:
        return std::nullopt;
    }
}

Point AwayCycle::position(const Rect& bounds, Size size) const {
    const EdgeGeometry geometry(bounds, size);
    // Hide and Peek stay at the edge because entrance() shifts the sprite instead. Exit starts at
    // the inner point, where the walk ended.
    double x = geometry.edge(side_);
    if (stage_ == AwayStage::Approach) {
        x = approachX_;
    } else if (stage_ == AwayStage::Exit) {
        x = geometry.steppingOut(side_, elapsed_ / kExitSeconds);
    } else if (stage_ == AwayStage::Enter) {
        x = geometry.steppingIn(side_, elapsed_ / kEnterSeconds);
    }
    return {x, geometry.groundY()};
}

void AwayCycle::beginExit(double x, const EdgeGeometry& geometry) {
    side_ = geometry.nearerSide(x);
    approachX_ = x;
    // Positive when x still lies on the screen side of the inner point. With the left edge at 0
    // and the inner point at 18, x = 300 gives 282 and walks first, while x = 10 gives -8 and goes
    // straight to Exit.
    const bool insideInner = outwardSign(side_) * (geometry.inner(side_) - x) > 0;
    moveTo(insideInner ? AwayStage::Approach : AwayStage::Exit);
}

void AwayCycle::moveTo(AwayStage stage) {
    stage_ = stage;
    elapsed_ = 0;
}

std::optional<double> AwayCycle::approach(double dt, const EdgeGeometry& geometry) {
    const double inner = geometry.inner(side_);
    // The inner point is recomputed from the current bounds, so it may have moved behind the
    // character; the distance then counts as zero and the walk ends at once.
    const double remaining = std::max(0.0, outwardSign(side_) * (inner - approachX_));
    if (remaining > walkSpeed_ * dt) {
        approachX_ += outwardSign(side_) * walkSpeed_ * dt;
        return std::nullopt;
    }
    approachX_ = inner;
    // At 120 px/s, 6 px left and dt 0.1, the walk takes 0.05 s and 0.05 s goes to Exit. The
    // division relies on setWalkSpeed() refusing zero and negative speeds.
    return dt - remaining / walkSpeed_;
}

double AwayCycle::awayLimit() const {
    return manualAwaySeconds_.value_or(config_.awaySeconds);
}

} // namespace tiko::ui
