#pragma once

#include "ui/shared/characters/avatar_registry.h"

#include <string>
#include <vector>

namespace tiko::ui::schedule_editors {

// What the avatar and pose choices of every card are drawn from: the avatars as listed when
// the section opened, and the avatar on the desktop (`character.characterId`).
struct ChoiceSources {
    std::vector<AvatarListEntry> avatars;
    std::string onScreenId;
};

} // namespace tiko::ui::schedule_editors
