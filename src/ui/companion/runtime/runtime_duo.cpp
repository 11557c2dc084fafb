// Duo visits: the partner follows the settings and the chosen avatar, and in the normal frame
// branch the director runs the visit the two characters act out.
#include "companion_runtime.h"

namespace tiko::ui {

std::optional<std::string> CompanionRuntime::bubbleText() const {
    if (director_.getBubbleText()) {
        return director_.getBubbleText();
    }
    if (const auto& visit = duo_.state(); visit && duo_.loaded()) {
        return visit->bubbleText;
    }
    return std::nullopt;
}

void CompanionRuntime::syncDuo() {
    duo_.sync(duoSettings_, loadedAvatarRevision_,
              {chosenAvatarId_, player_.getAvailableNames(), manifest_.name, animationSpeed_,
               scaleMultiplier_});
}

// Only a visit under way is cut short: a pending invitation survives a frame of another branch.
void CompanionRuntime::cancelDuo(std::string_view reason) {
    if (duo_.active()) {
        duo_.cancel(reason);
        lastDuoMainPose_.clear();
    }
}

void CompanionRuntime::inviteDuo() {
    const std::string partner = duoSettings_.partnerCharacterId.value_or("");
    if (roamMode_ == RoamMode::RemindersOnly || !duoSettings_.enabled || partner.empty() ||
        partner == chosenAvatarId_) {
        return;
    }
    ports_.tickLoop.wake();
    sleep_.wakeUp();
    idle_.markActive();
    if (stepOut_.isOutOrLeaving()) {
        stepOut_.returnNow();
    }
    duo_.invite();
}

DuoTickContext CompanionRuntime::duoContext(bool blocked) const {
    return {boundaries_.currentBounds(), movement_.getSnapshot().position, companionSize_,
            duo_.size(companionSize_), blocked};
}

bool CompanionRuntime::stepDuo(double seconds, bool asleep, bool held) {
    // A press only holds the character; a real drag ends the visit (onDragStart).
    const bool dragged = interaction_.isDragging() && pressDragged_;
    const auto visit = duo_.tick(seconds, duoContext(asleep || dragged));
    if (!visit) {
        if (!lastDuoMainPose_.empty()) {
            lastDuoMainPose_.clear();
            if (!asleep && !held) {
                PlayOptions options;
                options.priority = AMBIENT;
                options.force = true;
                player_.play("idle", options);
            }
        }
        return false;
    }
    behavior_.interrupt();
    movement_.stop();
    const Size partner = duo_.size(companionSize_);
    movement_.faceToward(visit->partner.position.x + partner.width / 2);
    if (visit->mainPose != lastDuoMainPose_) {
        lastDuoMainPose_ = visit->mainPose;
        if (player_.has(visit->mainPose)) {
            PlayOptions options;
            options.priority = REACTION;
            options.force = true;
            player_.play(visit->mainPose, options);
        }
    }
    return true;
}

} // namespace tiko::ui
