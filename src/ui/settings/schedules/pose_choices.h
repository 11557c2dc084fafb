#pragma once

#include "editor_controls.h"
#include "ui/shared/characters/avatar_registry.h"

#include <optional>
#include <string>
#include <vector>

namespace tiko::ui::schedule_editors {

// Who will strike the pose: the card's avatar, else the one on the desktop; when that is not
// installed, the first of the list. Nothing when the list is empty.
const AvatarListEntry* deliveringAvatar(const std::vector<AvatarListEntry>& avatars,
                                        const std::optional<std::string>& cardAvatarId,
                                        const std::string& onScreenId);

// The poses a card offers: the base entries ("Default" has the empty value), the delivering
// avatar's own extra slots, and the card's current pose when it is none of those.
std::vector<ChoiceEntry> poseChoices(const std::vector<AvatarListEntry>& avatars,
                                     const std::optional<std::string>& cardAvatarId,
                                     const std::string& onScreenId, const std::string& pose);

} // namespace tiko::ui::schedule_editors
