#pragma once

#include "editor_controls.h"
#include "ui/shared/characters/avatar_registry.h"

#include <vector>

namespace tiko::ui::schedule_editors {

// "Whoever is on screen" (the empty value, stored as none), then every avatar by name.
std::vector<ChoiceEntry> avatarChoices(const std::vector<AvatarListEntry>& avatars);

} // namespace tiko::ui::schedule_editors
