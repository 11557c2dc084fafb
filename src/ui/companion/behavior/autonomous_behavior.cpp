/*
 * Decides on each update whether the character waits, wanders or performs a pose, and carries that
 * out through the movement and animation ports. A pose lives in active_ from startPose until
 * finishPose, interrupt or a failed approach clears it, and while it is set the wander is not
 * updated. Edge poses may first walk to their edge; after that advancePose moves the character and
 * measures time, while one-shot sequences report their end through a callback. Callbacks carry the
 * pose's serial, so a late one cannot end a newer pose. Fixed intensities space pose attempts with
 * a pause counted down by dt, Adaptive with clock deadlines.
 */
#include "ui/companion/behavior/autonomous_behavior.h"

#include "ui/companion/behavior/pose_selection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace tiko::ui {
namespace {

// Added to the current x to name a point surely on one side of the character's centre, whatever
// the width of its box.
constexpr double kFarAway = 10'000;

// Seconds between adaptive switches and between adaptive pose opportunities.
constexpr double kAdaptiveMinSeconds = 120;
constexpr double kAdaptiveMaxSeconds = 240;

// Unlike std::clamp this allows low > high, as in a work area narrower than the character: value
// 50 with low 100 and high 80 gives 100.
double clampLowerWins(double value, double low, double high) {
    return std::max(low, std::min(value, high));
}

std::int64_t toMs(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * 1000.0));
}

} // namespace

// self_ holds a pointer to this object, and callbacks keep only weak references to it. They expire
// with the object, so a walk or clip that ends later does nothing.
AutonomousBehavior::AutonomousBehavior(MovementPort& movement, AnimationPort& animation,
                                       RandomSource& random, const Clock& clock, PageLogSink& sink,
                                       BehaviorTiming timing)
    : movement_(&movement)
    , animation_(&animation)
    , random_(&random)
    , clock_(&clock)
    , log_("STATE", sink)
    , timing_(timing)
    , wander_(movement, animation, random, sink, timing)
    , self_(std::make_shared<AutonomousBehavior*>(this)) {
    newPause();
}

double AutonomousBehavior::uniform(double low, double high) {
    return low + (high - low) * random_->next();
}

// Reads effective_, so a change of intensity must be stored first. With pauses of 2 to 7 s, a
// multiplier of 2 would give 4 to 14 s.
void AutonomousBehavior::newPause() {
    const double m = intensityProfile(effective_).pauseMultiplier;
    pauseRemaining_ = uniform(timing_.minPause * m, timing_.maxPause * m);
}

void AutonomousBehavior::scheduleOpportunity() {
    nextOpportunityAt_ = clock_->nowMs() + toMs(uniform(kAdaptiveMinSeconds, kAdaptiveMaxSeconds));
}

void AutonomousBehavior::setAvailableSlots(const std::vector<std::string>& names) {
    slots_ = std::set<std::string>(names.begin(), names.end());
}

// Setting the same value again returns early, so it does not push back the adaptive deadlines.
void AutonomousBehavior::setIntensity(Intensity intensity) {
    if (intensity == intensity_) {
        return;
    }
    intensity_ = intensity;
    if (intensity == Intensity::Adaptive) {
        effective_ = Intensity::Normal;
        nextSwitchAt_ = clock_->nowMs() + toMs(uniform(kAdaptiveMinSeconds, kAdaptiveMaxSeconds));
        scheduleOpportunity();
    } else {
        effective_ = intensity;
        nextOpportunityAt_ = 0;
    }
    // Shortens a wait drawn under a calmer intensity: with 12 s left and a new maximum of 7 s the
    // pause is drawn again. A wait already within the new maximum is kept.
    if (pauseRemaining_ > timing_.maxPause * intensityProfile(effective_).pauseMultiplier) {
        newPause();
    }
}

bool AutonomousBehavior::isSnoozed(const std::string& id) const {
    const auto it = snoozedUntil_.find(id);
    return it != snoozedUntil_.end() && it->second > clock_->nowMs();
}

// A second snooze replaces the first, so it can also shorten it. The pose becomes usable again at
// the exact end time.
void AutonomousBehavior::snoozePose(const std::string& id, std::int64_t durationMs) {
    snoozedUntil_[id] = clock_->nowMs() + durationMs;
}

bool AutonomousBehavior::usable(const std::string& id) const {
    return slots_.contains(id) && animation_->has(id) && !isSnoozed(id);
}

std::optional<std::string> AutonomousBehavior::activePoseId() const {
    return active_ ? std::optional<std::string>(active_->pose->id) : std::nullopt;
}

std::optional<MotionKind> AutonomousBehavior::activeMotionKind() const {
    return active_ ? std::optional<MotionKind>(active_->pose->motionKind) : std::nullopt;
}

bool AutonomousBehavior::isActivePoseApproaching() const {
    return active_ && active_->approaching;
}

std::optional<EdgeSide> AutonomousBehavior::activeEdgeSide() const {
    if (!active_ || active_->approaching) {
        return std::nullopt;
    }
    return active_->edgeSide;
}

// The order of the checks matters. While the character is held or falling, neither the pause nor a
// pose's elapsed time advances, but the adaptive deadlines are clock times and keep running out.
void AutonomousBehavior::update(double dt) {
    const std::int64_t now = clock_->nowMs();
    if (intensity_ == Intensity::Adaptive && now >= nextSwitchAt_) {
        std::array<Intensity, 2> others{};
        std::size_t n = 0;
        // effective_ is never Adaptive, so exactly two candidates remain: from Normal they are Low
        // and Active, each with an even chance.
        for (Intensity i : {Intensity::Low, Intensity::Normal, Intensity::Active}) {
            if (i != effective_ && n < others.size()) {
                others[n++] = i;
            }
        }
        effective_ = random_->next() < 0.5 ? others[0] : others[1];
        nextSwitchAt_ = now + toMs(uniform(kAdaptiveMinSeconds, kAdaptiveMaxSeconds));
    }
    const MovementMode mode = movement_->mode();
    // In the user's hand or dropping: starting a walk or a pose now would fight the drag or
    // walk in mid-air, so everything waits until the character stands again.
    if (mode == MovementMode::Held || mode == MovementMode::Falling) {
        return;
    }
    // Must come before the Walking check, because dashes, flights, climbs and approach walks also
    // put the character in Walking mode.
    if (active_) {
        advancePose(dt);
        return;
    }
    // The pause does not run down during a wander walk.
    if (mode == MovementMode::Walking) {
        wander_.update(dt);
        return;
    }
    if (intensity_ == Intensity::Adaptive) {
        if (now < nextOpportunityAt_) {
            wander_.update(dt);
            return;
        }
        // The next deadline is set before the attempt, so a failed roll waits minutes instead of
        // being repeated on every frame.
        scheduleOpportunity();
        if (tryAutonomousPose()) {
            return;
        }
        wander_.update(dt);
        return;
    }
    pauseRemaining_ -= dt;
    if (pauseRemaining_ > 0) {
        wander_.update(dt);
        return;
    }
    if (tryAutonomousPose()) {
        return;
    }
    // Only a failed attempt draws a new pause here; a started pose draws one when it ends.
    wander_.update(dt);
    newPause();
}

bool AutonomousBehavior::tryAutonomousPose() {
    const auto poses =
        eligiblePoses([this](const std::string& id) { return usable(id); }, lastPoseId_);
    if (poses.empty()) {
        return false;
    }
    // The chance is rolled only when some pose is eligible. With a chance of 0.3, a roll of 0.3
    // goes on and 0.31 gives up.
    if (random_->next() > intensityProfile(effective_).poseChance) {
        return false;
    }
    const PoseDefinition* pose = pickWeighted(poses, *random_);
    return pose && startPose(*pose);
}

// The pose is checked before anything is interrupted, so a refused request leaves the current
// activity alone. Triggering the pose that is already active restarts it.
bool AutonomousBehavior::triggerPose(const std::string& id) {
    const PoseDefinition* pose = findPose(id);
    if (!pose || !usable(id)) {
        return false;
    }
    if (active_) {
        interrupt();
    } else if (wander_.isWalking()) {
        wander_.interrupt();
    }
    return startPose(*pose);
}

std::function<void()> AutonomousBehavior::finishCallback(std::uint64_t serial) {
    std::weak_ptr<AutonomousBehavior*> weak = self_;
    return [weak, serial] {
        if (auto self = weak.lock()) {
            (*self)->finishPose(serial);
        }
    };
}

void AutonomousBehavior::faceOutward(EdgeSide side) {
    const double x = movement_->position().x;
    movement_->faceToward(side == EdgeSide::Left ? x - kFarAway : x + kFarAway);
}

// Fills in the whole plan, stores it in active_, then either walks to the edge or plays at once.
// The pose counts as the last one from here on, even if its approach fails.
bool AutonomousBehavior::startPose(const PoseDefinition& pose) {
    lastPoseId_ = pose.id;
    const Point at = movement_->position();
    const WalkArea area = movement_->area();
    ActivePose a;
    a.serial = ++poseSerial_;
    a.pose = &pose;
    a.startX = a.targetX = at.x;
    a.startY = a.targetY = at.y;
    const MotionKind kind = pose.motionKind;
    int dashDirection = 0;
    if (kind == MotionKind::RoamDash || kind == MotionKind::Fly) {
        dashDirection = random_->next() < 0.5 ? -1 : 1;
        const double distance = kind == MotionKind::Fly ? uniform(100, 200) : uniform(120, 220);
        // The clamp can shorten the trip: from x 1000, a dash of 150 to the right with maxX 1100
        // stops at 1100 and takes 0.5 s at 200 px/s. A flight takes 4 s whatever the distance.
        a.targetX =
            clampLowerWins(std::round(at.x + dashDirection * distance), area.minX, area.maxX);
        a.targetY = area.groundY;
        if (kind == MotionKind::Fly) {
            a.duration = 4;
        } else {
            const double speed = movement_->runSpeed();
            a.duration = speed > 0 ? std::abs(a.targetX - at.x) / speed : 0;
        }
    } else if (kind == MotionKind::EdgeClimb || kind == MotionKind::EdgePeek) {
        // Picks the nearer edge; the exact middle counts as right.
        a.edgeSide = at.x < (area.minX + area.maxX) / 2 ? EdgeSide::Left : EdgeSide::Right;
        a.targetX = *a.edgeSide == EdgeSide::Left ? area.minX : std::max(area.minX, area.maxX);
        a.targetY = area.groundY;
        a.duration = kind == MotionKind::EdgeClimb ? 4 : 3;
        // Within 1 px of the edge the walk is skipped. Otherwise the duration starts counting only
        // on arrival.
        a.approaching = std::abs(a.targetX - at.x) > 1;
    } else {
        a.duration = uniform(3, 5);
    }

    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", a.duration);
    log_.debug("Starting autonomous pose \"" + pose.id + "\" (" + std::string(toString(kind)) +
               ", duration=" + seconds + "s)");

    // Stored before the ports are called, since the walk callback looks for its pose in active_.
    active_ = a;
    // Uses the chosen direction rather than targetX, which may equal the current x when the
    // character is already at the limit.
    if (dashDirection != 0) {
        movement_->faceToward(at.x + dashDirection * kFarAway);
    }
    if (active_->approaching) {
        animation_->play("walk", PlayOptions::forced(NORMAL));
        std::weak_ptr<AutonomousBehavior*> weak = self_;
        const std::uint64_t serial = active_->serial;
        movement_->walkTo(active_->targetX, [weak, serial](WalkOutcome end) {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            AutonomousBehavior& b = **self;
            // The pose may have been dropped or replaced while the walk was under way; then this
            // result no longer concerns it.
            if (!b.active_ || b.active_->serial != serial || !b.active_->approaching) {
                return;
            }
            // The pose is given up without moving the character, unlike in finishPose, which puts
            // it on the ground.
            if (end != WalkOutcome::Arrived) {
                b.active_.reset();
                b.animation_->play("idle", PlayOptions::forced(AMBIENT));
                b.newPause();
                return;
            }
            b.active_->approaching = false;
            b.faceOutward(*b.active_->edgeSide);
            b.playPose(*b.active_);
        });
        return true;
    }
    if (active_->edgeSide) {
        faceOutward(*active_->edgeSide);
    }
    playPose(*active_);
    return true;
}

// A sequence without loopFrom is one-shot and gets the finish callback. A looping one has no end
// of its own, so advancePose ends it by duration.
void AutonomousBehavior::playPose(ActivePose& active) {
    const PosePlayback& playback = active.pose->playback;
    const bool oneShot = !playback.loopFrom.has_value();
    std::optional<std::vector<double>> durations;
    if (!playback.frameDurations.empty()) {
        durations = playback.frameDurations;
    }
    PlayOptions options =
        PlayOptions::forced(NORMAL, oneShot ? finishCallback(active.serial) : nullptr);
    if (animation_->playSequence(active.pose->id, playback.sequence, playback.loopFrom, durations,
                                 std::move(options))) {
        return;
    }
    active.plainClip = true;
    animation_->play(active.pose->id, PlayOptions::forced(NORMAL));
}

void AutonomousBehavior::advancePose(double dt) {
    ActivePose& a = *active_;
    if (a.approaching || a.exitStarted) {
        return;
    }
    a.elapsed += dt;
    const bool due = a.elapsed >= a.duration;
    // Progress from 0 to 1. A zero duration, as when there is no running speed, counts as complete
    // on the first step.
    const double r = a.duration > 0 ? std::min(1.0, a.elapsed / a.duration) : 1.0;
    const PosePlayback& playback = a.pose->playback;
    const WalkArea area = movement_->area();

    // The exit sequence plays on the ground at the target, and exitStarted stops further steps, so
    // its callback ends the pose. If it is refused, the pose ends at once.
    if (due && !playback.exit.empty()) {
        a.exitStarted = true;
        movement_->setPosition({a.targetX, area.groundY}, MovementMode::Idle);
        std::optional<std::vector<double>> durations;
        if (!playback.exitDurations.empty()) {
            durations = playback.exitDurations;
        }
        const std::uint64_t serial = a.serial;
        if (!animation_->playSequence(a.pose->id, playback.exit, std::nullopt, durations,
                                      PlayOptions::forced(NORMAL, finishCallback(serial)))) {
            finishPose(serial);
        }
        return;
    }

    const MotionKind kind = a.pose->motionKind;
    const double ground = area.groundY;
    const double height = ground - area.minY;
    if (kind == MotionKind::RoamDash || kind == MotionKind::Fly) {
        const double x = std::round(a.startX + (a.targetX - a.startX) * r);
        double y = ground;
        if (kind == MotionKind::Fly) {
            // The sine lifts the character from the ground and back. With 300 px of height the
            // peak is 150 px, reached at r = 0.5; the clamp keeps it between 60 and 180.
            const double h = std::clamp(height * 0.5, 60.0, 180.0);
            y = std::round(ground - std::sin(r * std::numbers::pi) * h);
        }
        movement_->setPosition({x, y}, MovementMode::Walking);
    } else if (kind == MotionKind::EdgeClimb) {
        const double h = std::clamp(height * 0.6, 80.0, 220.0);
        const double y = std::round(ground - std::sin(r * std::numbers::pi) * h);
        movement_->setPosition({a.targetX, y}, MovementMode::Walking);
    } else {
        // Stationary and edge-peek: a one-shot ends with its sequence (finish callback).
        const bool looping = playback.loopFrom.has_value() || a.plainClip;
        // The duration does not cut a one-shot short, even when it has passed.
        if (!looping) {
            return;
        }
    }
    if (due) {
        finishPose(a.serial);
    }
}

// Reached from callbacks and from advancePose; whichever comes first clears active_ and the other
// finds no matching serial. A pose that ends in the air is put on the ground at its current x.
void AutonomousBehavior::finishPose(std::uint64_t serial) {
    if (!active_ || active_->serial != serial) {
        return;
    }
    active_.reset();
    const Point at = movement_->position();
    movement_->setPosition({at.x, movement_->area().groundY}, MovementMode::Idle);
    animation_->play("idle", PlayOptions::forced(AMBIENT));
    newPause();
    if (intensity_ == Intensity::Adaptive) {
        scheduleOpportunity();
    }
}

void AutonomousBehavior::interrupt() {
    if (active_) {
        // Cleared first because setPosition cancels an approach walk: its callback then finds no
        // pose and does not run its own clean-up.
        active_.reset();
        const Point at = movement_->position();
        movement_->setPosition({at.x, movement_->area().groundY}, MovementMode::Idle);
        movement_->stop();
        animation_->play("idle", PlayOptions::forced(AMBIENT));
    }
    // Runs without an active pose too, so an interruption always ends a wander walk and delays the
    // next pose attempt.
    wander_.interrupt();
    newPause();
    if (intensity_ == Intensity::Adaptive) {
        scheduleOpportunity();
    }
}

} // namespace tiko::ui
