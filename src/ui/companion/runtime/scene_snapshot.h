#pragma once

#include "companion_scene.h"
#include "ui/companion/animation/animation_player.h"

#include <optional>
#include <string>

namespace tiko::ui {

// The main character as it is this frame, for the scene.
struct MainCharacterState {
    const AnimationSnapshot& frame;
    double renderScale = 1;
    const char* direction = "right";
    const std::string& manifestFacing;
    std::optional<Entrance> entrance;
};

// A visiting partner as it is this frame.
struct PartnerCharacterState {
    const AnimationSnapshot& frame;
    double renderScale = 1;
    const char* direction = "left";
    const std::string& manifestFacing;
    double opacity = 1;
};

// The scene the view draws: the character (unless it is hidden), a visiting partner, the bubble
// with the spoken text, and the debug hitbox in window coordinates.
CompanionScene composeScene(const CompanionLayout& layout,
                            const std::optional<MainCharacterState>& main,
                            const std::optional<std::string>& bubbleText,
                            const std::optional<Rect>& debugHitbox,
                            const std::optional<PartnerCharacterState>& partner = std::nullopt);

// Whether two scenes show the same picture (their revisions aside).
bool sameScene(const CompanionScene& a, const CompanionScene& b);

} // namespace tiko::ui
