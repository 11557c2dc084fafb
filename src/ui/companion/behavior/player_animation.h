#pragma once

#include "ui/companion/animation/animation_player.h"
#include "ui/companion/behavior/animation_port.h"
#include "ui/shared/logger/page_logger.h"

#include <map>
#include <string>

namespace tiko::ui {

// The behaviour's view of an AnimationPlayer. The player does not tell how many frames a clip
// has, so the adapter keeps the frame counts of the clip set the player was given; call
// setClips with the same set on every avatar swap.
class PlayerAnimation final : public AnimationPort {
public:
    PlayerAnimation(AnimationPlayer& player, const ClipSet& clips, PageLogSink& sink);

    void setClips(const ClipSet& clips);

    bool has(const std::string& name) const override { return player_->has(name); }
    bool play(const std::string& name, PlayOptions options) override;
    bool playSequence(const std::string& name, const std::vector<int>& frames,
                      std::optional<int> loopFrom,
                      const std::optional<std::vector<double>>& frameDurations,
                      PlayOptions options) override;
    bool playOnce(const std::string& name, PlayOptions options) override;

private:
    AnimationPlayer* player_;
    std::map<std::string, int> frameCounts_;
    PageLogger log_;
};

} // namespace tiko::ui
