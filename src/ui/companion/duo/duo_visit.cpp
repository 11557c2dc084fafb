/*
 * Plays one partner visit as a timeline of three phases: coming in, acting out the beats, and
 * leaving. The constructor prepares the first frame; advance() then adds the frame's time to
 * phaseTime_ and lets enter(), interact() or exit() rewrite state_. Positions come from the phase
 * time and the placement passed in, not from the previous frame, so the partner follows when the
 * main character moves. Facing comes from side_, so each placement must be built for that same
 * side.
 */
#include "ui/companion/duo/duo_visit.h"

#include "ui/companion/duo/pose_substitution.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tiko::ui {

namespace {

constexpr double kShortestBudget = 4;
// The part of the visit's length that entering and exiting take.
constexpr double kComingAndGoingSeconds = 2.1;
// A beat shorter than this still plays its motion over this long.
constexpr double kShortestMotionSeconds = 0.1;
constexpr double kNudgePx = 10;
constexpr double kFlyLiftPx = 28;
constexpr double kFlySwayPx = 14;

double lerp(double from, double to, double fraction) {
    return from + (to - from) * fraction;
}

} // namespace

const char* toString(DuoPhase phase) {
    switch (phase) {
    case DuoPhase::Entering:
        return "entering";
    case DuoPhase::Interacting:
        return "interacting";
    case DuoPhase::Exiting:
        return "exiting";
    }
    return "entering";
}

double DuoVisit::interactingBudget(int durationSeconds) {
    // A visit of 10 s leaves 7.9 s for the beats; one of 5 s would leave 2.9 s and gets 4 s
    // instead, so it runs longer than asked.
    return std::max(kShortestBudget, durationSeconds - kComingAndGoingSeconds);
}

DuoVisit::DuoVisit(CastSkit skit, DuoSide side, double budgetSeconds,
                   const DuoConfiguration& configuration, const DuoPlacement& placement)
    : skit_(std::move(skit))
    , side_(side)
    , budget_(budgetSeconds)
    , travelPose_(substitutePose(skit_.category == SkitCategory::FlyTogether ? "fly" : "walk",
                                 configuration.partnerClipNames))
    , partnerWave_(substitutePose("wave", configuration.partnerClipNames))
    , mainIdle_(substitutePose("idle", configuration.mainClipNames))
    , mainWave_(substitutePose("wave", configuration.mainClipNames)) {
    state_.skitId = skit_.id;
    state_.skitCategory = skit_.category;
    // phaseTime_ is still 0, so the visit starts at the outer point, fully transparent.
    enter(placement);
}

bool DuoVisit::advance(double dt, const DuoPlacement& placement) {
    phaseTime_ += dt;
    // A frame that ends a phase carries the rest of its time into the next one.
    if (state_.phase == DuoPhase::Entering) {
        if (phaseTime_ < kEnteringSeconds) {
            enter(placement);
            return true;
        }
        // Taken before moveTo(), which sets phaseTime_ to 0. The checks below run in the same
        // call, so one long frame can pass through several phases.
        const double spare = phaseTime_ - kEnteringSeconds;
        moveTo(DuoPhase::Interacting);
        phaseTime_ = spare;
    }
    if (state_.phase == DuoPhase::Interacting) {
        // A skit without beats has an exit time of 0 and goes straight on to the exit, so
        // interact() always finds a beat to index.
        if (phaseTime_ < exitAt()) {
            interact(placement);
            return true;
        }
        const double spare = phaseTime_ - exitAt();
        moveTo(DuoPhase::Exiting);
        phaseTime_ = spare;
    }
    if (phaseTime_ >= kExitingSeconds) {
        return false;
    }
    exit(placement);
    return true;
}

void DuoVisit::enter(const DuoPlacement& placement) {
    const double progress = std::min(1.0, phaseTime_ / kEnteringSeconds);
    // Ease-out: fast at first, slowing toward the meeting point. Halfway through the time, 1 - 0.5
    // * 0.5 = 0.75 of the way is done.
    const double eased = 1 - (1 - progress) * (1 - progress);
    const double x = lerp(placement.outerX(), placement.meetingX(), eased);
    state_.partner = {placement.inside({x, placement.y()}), opposite(side_), travelPose_,
                      std::min(1.0, phaseTime_ / kFadeInSeconds)};
    state_.mainPose = mainIdle_;
    state_.bubbleText.reset();
    state_.speaker = Speaker::Partner;
}

void DuoVisit::interact(const DuoPlacement& placement) {
    // Finished beats are skipped: the time in the phase says which beat plays and how far.
    std::size_t index = 0;
    double inBeat = phaseTime_;
    // Stops at the last beat, which holds however much time is left over. With two beats of 3 s,
    // 3.5 s into the phase is 0.5 s into the second.
    while (index + 1 < skit_.beats.size() && inBeat >= skit_.beats[index].durationSeconds) {
        inBeat -= skit_.beats[index].durationSeconds;
        ++index;
    }
    const CastBeat& beat = skit_.beats[index];
    // The lower bound on the divisor also keeps a beat of zero length from dividing by zero.
    const double q = std::min(1.0, inBeat / std::max(kShortestMotionSeconds, beat.durationSeconds));
    // Rises from 0 to 1 at mid-beat and falls back to 0, so both motions start and end at the
    // meeting point without a jump.
    const double arc = std::sin(q * std::numbers::pi);
    Point position{placement.meetingX(), placement.y()};
    if (beat.motion == BeatMotion::Nudge) {
        position.x = placement.towardMain(position.x, kNudgePx * arc);
    } else if (beat.motion == BeatMotion::FlyArc) {
        // A full sine wave: right by 14 px at a quarter of the beat, back at the middle, left by
        // 14 px at three quarters.
        position.x += kFlySwayPx * std::sin(2 * q * std::numbers::pi);
        position.y -= kFlyLiftPx * arc;
    }
    state_.partner = {placement.inside(position), opposite(side_), beat.partnerPose, 1};
    state_.mainPose = beat.mainPose;
    state_.bubbleText = beat.line;
    state_.speaker = beat.speaker == BeatSpeaker::Main ? Speaker::Main : Speaker::Partner;
}

void DuoVisit::exit(const DuoPlacement& placement) {
    const double t = phaseTime_;
    const bool waving = t < kWaveSeconds;
    // Stays 0 during the wave, then covers the way out in the remaining 0.75 s; at 0.625 s the
    // partner is halfway.
    const double walked =
        std::min(1.0, std::max(0.0, t - kWaveSeconds) / (kExitingSeconds - kWaveSeconds));
    const double x = lerp(placement.meetingX(), placement.outerX(), walked);
    const double opacity = t <= kFadeOutFromSeconds
                               ? 1.0
                               : std::max(0.0, 1 - (t - kFadeOutFromSeconds) /
                                                       (kExitingSeconds - kFadeOutFromSeconds));
    // Faces the main character while waving, then turns away to walk out.
    state_.partner = {placement.inside({x, placement.y()}), waving ? opposite(side_) : side_,
                      waving ? partnerWave_ : travelPose_, opacity};
    state_.mainPose = mainWave_;
    state_.bubbleText.reset();
    state_.speaker = Speaker::Partner;
}

void DuoVisit::moveTo(DuoPhase phase) {
    state_.phase = phase;
    phaseTime_ = 0;
}

double DuoVisit::exitAt() const {
    double beats = 0;
    for (const CastBeat& beat : skit_.beats) {
        beats += beat.durationSeconds;
    }
    // When the budget is shorter than the beats, the skit is cut off there, even in the middle of
    // a beat.
    return std::min(beats, budget_);
}

} // namespace tiko::ui
