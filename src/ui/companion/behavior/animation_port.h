#pragma once

#include "ui/companion/animation/animation_player.h"

#include <optional>
#include <string>
#include <vector>

namespace tiko::ui {

// What the behaviour needs from the character's animation player. PlayerAnimation adapts the
// real AnimationPlayer; the options and priorities are the player's own.
class AnimationPort {
public:
    virtual ~AnimationPort() = default;

    virtual bool has(const std::string& name) const = 0;
    virtual bool play(const std::string& name, PlayOptions options) = 0;
    virtual bool playSequence(const std::string& name, const std::vector<int>& frames,
                              std::optional<int> loopFrom,
                              const std::optional<std::vector<double>>& frameDurations,
                              PlayOptions options) = 0;
    // Plays every frame of the clip once, in order and at its frame rate, whether or not the
    // clip loops, and then finishes (dropping to AMBIENT and running onFinish). A missing clip
    // is replaced by "idle"; refused when there is no "idle" either.
    virtual bool playOnce(const std::string& name, PlayOptions options) = 0;
};

} // namespace tiko::ui
