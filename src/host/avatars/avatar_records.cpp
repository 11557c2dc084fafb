/*
 * Turns avatar and pose pack records into JSON objects whose keys keep the order written here,
 * since ordered_json does not sort them.
 */
#include "avatar_records.h"

namespace tiko::avatars {

nlohmann::ordered_json UserAvatarEntry::toJson() const {
    return {{"id", id}, {"directory", directory}, {"manifest", manifest}, {"modified", modified}};
}

nlohmann::ordered_json PosePackEntry::toJson() const {
    return {{"avatarKey", avatarKey},
            {"packId", packId},
            {"directory", directory},
            {"manifest", manifest},
            {"modified", modified}};
}

} // namespace tiko::avatars
