/*
 * Builds the avatar choice list, keeping the given order after a fixed first entry with the empty
 * value.
 */
#include "avatar_choices.h"

namespace tiko::ui::schedule_editors {

std::vector<ChoiceEntry> avatarChoices(const std::vector<AvatarListEntry>& avatars) {
    std::vector<ChoiceEntry> entries = {{"", "Whoever is on screen"}};
    for (const AvatarListEntry& a : avatars) {
        entries.push_back({a.id, a.name});
    }
    return entries;
}

} // namespace tiko::ui::schedule_editors
