#pragma once

#include "ui/shared/characters/avatar_host.h"
#include "ui/shared/characters/character_loader.h"
#include "ui/shared/characters/manifest_builders.h"

#include <optional>
#include <string>
#include <vector>

namespace tiko::ui {

inline constexpr const char* kDefaultAvatarId = "tobble";

struct AvatarListEntry {
    std::string id;
    std::string name;
    std::string origin; // "bundled" or "user"
    std::optional<std::string> thumbnailUrl;
    std::vector<std::string>
        slotNames; // the avatar's animation names ("slots"; Qt reserves that word)
};

// Resolves and lists avatars for one page: the built-in packs and the user's own.
class AvatarRegistry {
public:
    AvatarRegistry(AvatarHost& host, CharacterLoader& loader, PageLogSink& sink,
                   PackFileReader reader = readResourceText);

    static bool isUserAvatar(std::string_view id);
    static std::string userAvatarId(std::string_view directoryName);
    static std::string directoryName(std::string_view id);

    // A built-in id gives its source without any check; a user id gives nothing when the
    // avatar is no longer on disk.
    std::optional<CharacterSource> resolve(const std::string& id);

    // Built-in entries first, then user entries; cached until a save or delete, or refresh.
    const std::vector<AvatarListEntry>& list(bool refresh = false);
    // The same, read afresh; fails when the user's avatars could not be listed (the cache then
    // holds the built-in ones).
    Result<std::vector<AvatarListEntry>> listAfresh();

    // Settings window only. A save gives the new avatar id ("user:{directory name}").
    Result<std::string> saveStillAvatar(const std::string& directoryName,
                                        const std::string& displayName,
                                        const std::vector<AvatarImage>& images);
    Result<std::string> saveSheetAvatar(const SheetAvatarInput& input,
                                        const std::vector<AvatarImage>& images);
    Status savePosePack(const std::string& avatarId, const std::string& packId,
                        const std::function<bool(const std::string&, int)>& hasCell, int cellWidth,
                        int cellHeight, const std::vector<AvatarImage>& images);
    std::vector<PosePackEntry> listInstalledPosePacks();
    // The ids of the pose packs that would give the avatar at least one pose its own manifest
    // does not have; a pack that adds nothing is refused by savePosePack.
    std::vector<std::string> packsThatAddPoses(const std::string& avatarId);
    // A folder name for a new avatar called displayName that no folder of the host has, broken
    // avatars included (rule in avatar_directory_name.h).
    std::string newDirectoryName(const std::string& displayName, std::int64_t nowMs);
    Status deleteUserAvatar(const std::string& id);
    Status deletePosePack(const std::string& avatarId, const std::string& packId);

private:
    // An avatar's display name and the animations of its own manifest; for a user avatar the
    // ones pose packs wrote into it (frames under "poses/") are not its own.
    struct OwnAnimations {
        std::string name;
        std::vector<std::string> animations;
    };
    std::optional<OwnAnimations> ownAnimations(const std::string& avatarId);

    CharacterSource userSource(const UserAvatarEntry& record) const;
    std::vector<AvatarListEntry> listBuiltIn(const std::vector<PosePackEntry>& packs);
    std::vector<AvatarListEntry> listUser();

    AvatarHost& host_;
    CharacterLoader& loader_;
    PageLogger log_;
    PackFileReader reader_;
    std::optional<std::vector<AvatarListEntry>> cache_;
    std::optional<std::string> userListFailure_; // of the newest listing
};

} // namespace tiko::ui
