#include "ui/companion/behavior/player_animation.h"

#include <numeric>

namespace tiko::ui {

PlayerAnimation::PlayerAnimation(AnimationPlayer& player, const ClipSet& clips, PageLogSink& sink)
    : player_(&player)
    , log_("ANIM", sink) {
    setClips(clips);
}

void PlayerAnimation::setClips(const ClipSet& clips) {
    frameCounts_.clear();
    for (const AnimationClip& clip : clips) {
        frameCounts_.emplace(clip.name, static_cast<int>(clip.frames.size()));
    }
}

bool PlayerAnimation::play(const std::string& name, PlayOptions options) {
    return player_->play(name, std::move(options));
}

bool PlayerAnimation::playSequence(const std::string& name, const std::vector<int>& frames,
                                   std::optional<int> loopFrom,
                                   const std::optional<std::vector<double>>& frameDurations,
                                   PlayOptions options) {
    return player_->playSequence(name, frames, loopFrom, frameDurations, std::move(options));
}

bool PlayerAnimation::playOnce(const std::string& name, PlayOptions options) {
    std::string clip = name;
    if (!player_->has(clip)) {
        log_.warn("Animation \"" + name + "\" not available; falling back to \"idle\"");
        if (clip == "idle" || !player_->has("idle")) {
            return false;
        }
        clip = "idle";
    }
    const auto count = frameCounts_.find(clip);
    if (count == frameCounts_.end() || count->second <= 0) {
        // Not in the set this adapter was given: play it as the player would.
        return player_->play(clip, std::move(options));
    }
    // A one-shot sequence over every frame: a looping clip ends after one cycle instead of
    // holding its priority forever.
    std::vector<int> frames(static_cast<std::size_t>(count->second));
    std::iota(frames.begin(), frames.end(), 0);
    return player_->playSequence(clip, frames, std::nullopt, std::nullopt, std::move(options));
}

} // namespace tiko::ui
