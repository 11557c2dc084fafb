#pragma once

#include "base/clock.h"
#include "ui/companion/behavior/animation_port.h"
#include "ui/companion/behavior/intensity.h"
#include "ui/companion/behavior/movement_port.h"
#include "ui/companion/behavior/wander_controller.h"
#include "ui/companion/layout/entrance.h"
#include "ui/shared/characters/pose_catalogue.h"
#include "ui/shared/logger/page_logger.h"
#include "ui/shared/page/random_source.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tiko::ui {

// What the character does on its own: pauses, wander walks and catalogue poses chosen by
// weight, at the chosen intensity. Driven by update(dt) from the frame loop; moves the
// character through the MovementPort and animates it through the AnimationPort.
class AutonomousBehavior {
public:
    static constexpr std::int64_t kDefaultSnoozeMs = 3'600'000;

    AutonomousBehavior(MovementPort& movement, AnimationPort& animation, RandomSource& random,
                       const Clock& clock, PageLogSink& sink, BehaviorTiming timing = {});
    AutonomousBehavior(const AutonomousBehavior&) = delete;
    AutonomousBehavior& operator=(const AutonomousBehavior&) = delete;

    // The player's clip names.
    void setAvailableSlots(const std::vector<std::string>& names);
    void setIntensity(Intensity intensity);
    Intensity intensity() const { return intensity_; }
    Intensity effectiveIntensity() const { return effective_; }

    void update(double dt);
    // Drops an active pose (the character stands on the ground where it is, "idle"), stops
    // the wander and starts a new pause.
    void interrupt();
    // Starts a catalogue pose now, whatever the intensity (activity rules). Refused for a pose
    // that is not in the catalogue, not available or snoozed.
    bool triggerPose(const std::string& id);

    void snoozePose(const std::string& id, std::int64_t durationMs = kDefaultSnoozeMs);
    bool isSnoozed(const std::string& id) const;

    std::optional<std::string> activePoseId() const;
    std::optional<MotionKind> activeMotionKind() const;
    bool isActivePoseApproaching() const;
    // The side an edge pose leans over while it plays (not while it walks to the edge); the
    // layout shifts and clips the sprite toward it.
    std::optional<EdgeSide> activeEdgeSide() const;

    const std::optional<std::string>& lastPoseId() const { return lastPoseId_; }
    double pauseRemaining() const { return pauseRemaining_; }
    const WanderController& wander() const { return wander_; }

private:
    struct ActivePose {
        std::uint64_t serial = 0;
        const PoseDefinition* pose = nullptr;
        double elapsed = 0;
        double duration = 0;
        double startX = 0;
        double startY = 0;
        double targetX = 0;
        double targetY = 0;
        std::optional<EdgeSide> edgeSide;
        bool approaching = false;
        bool exitStarted = false;
        // The hand-timed sequence was refused and the plain clip plays: ends at its duration.
        bool plainClip = false;
    };

    double uniform(double low, double high);
    void newPause();
    void scheduleOpportunity();
    bool usable(const std::string& id) const;
    bool tryAutonomousPose();
    bool startPose(const PoseDefinition& pose);
    void playPose(ActivePose& active);
    void advancePose(double dt);
    void finishPose(std::uint64_t serial);
    void faceOutward(EdgeSide side);
    std::function<void()> finishCallback(std::uint64_t serial);

    MovementPort* movement_;
    AnimationPort* animation_;
    RandomSource* random_;
    const Clock* clock_;
    PageLogger log_;
    BehaviorTiming timing_;
    WanderController wander_;

    std::set<std::string> slots_;
    std::map<std::string, std::int64_t> snoozedUntil_;
    std::optional<std::string> lastPoseId_;
    Intensity intensity_ = Intensity::Normal;
    Intensity effective_ = Intensity::Normal;
    std::int64_t nextSwitchAt_ = 0;
    std::int64_t nextOpportunityAt_ = 0;
    double pauseRemaining_ = 0;
    std::optional<ActivePose> active_;
    std::uint64_t poseSerial_ = 0;
    std::shared_ptr<AutonomousBehavior*> self_;
};

} // namespace tiko::ui
