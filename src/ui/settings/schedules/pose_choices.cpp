/*
 * Builds the drop-down of poses for one schedule card. poseChoices starts from a fixed list, asks
 * deliveringAvatar whose extra slots apply and appends those that are not standard, catalogue
 * poses first; the card's own pose comes last if it is still absent. The list is made afresh on
 * each call.
 */
#include "pose_choices.h"

#include "ui/shared/characters/pose_catalogue.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tiko::ui::schedule_editors {
namespace {

// Slots that get no "(Custom)" entry from the avatar. Six of them, such as "walk" and "fall", are
// missing from the base list too, so an avatar that has them adds nothing to the choice.
constexpr std::array<std::string_view, 12> kStandardSlots = {
    "idle",      "walk",    "jump", "fall",  "land",  "happy",
    "surprised", "dragged", "wave", "drink", "sleep", "wake"};

bool isStandardSlot(const std::string& slot) {
    return std::find(kStandardSlots.begin(), kStandardSlots.end(), slot) != kStandardSlots.end();
}

bool offered(const std::vector<ChoiceEntry>& entries, const std::string& value) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const ChoiceEntry& e) { return e.value == value; });
}

std::string customLabel(const std::string& pose) {
    const PoseDefinition* known = findPose(pose);
    return (known ? known->label : pose) + " (Custom)";
}

} // namespace

const AvatarListEntry* deliveringAvatar(const std::vector<AvatarListEntry>& avatars,
                                        const std::optional<std::string>& cardAvatarId,
                                        const std::string& onScreenId) {
    // An empty card id counts as unset, like a missing one. The result points into avatars, so it
    // must not be kept once that vector changes.
    const std::string& wanted = cardAvatarId && !cardAvatarId->empty() ? *cardAvatarId : onScreenId;
    const auto it = std::find_if(avatars.begin(), avatars.end(),
                                 [&](const AvatarListEntry& a) { return a.id == wanted; });
    if (it != avatars.end()) {
        return &*it;
    }
    return avatars.empty() ? nullptr : &avatars.front();
}

std::vector<ChoiceEntry> poseChoices(const std::vector<AvatarListEntry>& avatars,
                                     const std::optional<std::string>& cardAvatarId,
                                     const std::string& onScreenId, const std::string& pose) {
    std::vector<ChoiceEntry> entries = {
        {"", "Default"},    {"wave", "Wave"},   {"happy", "Happy"}, {"surprised", "Surprised"},
        {"drink", "Drink"}, {"sleep", "Sleep"}, {"jump", "Jump"},
    };
    if (const AvatarListEntry* avatar = deliveringAvatar(avatars, cardAvatarId, onScreenId)) {
        const auto& slots = avatar->slotNames;
        auto has = [&](const std::string& slot) {
            return std::find(slots.begin(), slots.end(), slot) != slots.end();
        };
        for (const PoseDefinition& p : poseCatalogue()) {
            if (has(p.id) && !isStandardSlot(p.id)) {
                entries.push_back({p.id, p.label + " (Custom)"});
            }
        }
        // Slots the catalogue does not know follow under their raw name; the offered check drops a
        // slot that is listed twice.
        for (const std::string& slot : slots) {
            if (!isStandardSlot(slot) && !isCataloguePose(slot) && !offered(entries, slot)) {
                entries.push_back({slot, slot + " (Custom)"});
            }
        }
    }
    // Keeps the card's value in the list, for example a stored "walk", or a slot that the
    // delivering avatar does not have.
    if (!offered(entries, pose)) {
        entries.push_back({pose, customLabel(pose)});
    }
    return entries;
}

} // namespace tiko::ui::schedule_editors
