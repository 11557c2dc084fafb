#pragma once

#include "base/result.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tiko::ui {

// A user avatar as the host lists it.
struct UserAvatarEntry {
    std::string id;        // directory name
    std::string directory; // full path of the avatar folder
    std::string manifest;  // text of its character.json
    std::string modified;  // change stamp of the folder
};

// A pose pack as the host lists it.
struct PosePackEntry {
    std::string avatarKey; // built-in id, or a user avatar's directory name or full id
    std::string packId;
    std::string directory;
    nlohmann::ordered_json manifest; // the patch, as text (a JSON string) or as an object
    std::string modified;
};

struct AvatarImage {
    std::string slot; // the file's base name
    std::string extension;
    std::string data;
};

// The host's avatar commands, as the pages call them.
class AvatarHost {
public:
    virtual ~AvatarHost() = default;
    virtual Result<std::vector<UserAvatarEntry>> listUserAvatars() = 0;
    // Every folder name under the host's "avatars", also those of avatars that do not load.
    virtual Result<std::vector<std::string>> listUserAvatarFolders() = 0;
    virtual Result<std::vector<PosePackEntry>> listAvatarPoses() = 0;
    virtual Status saveUserAvatar(const std::string& id, const std::string& manifest,
                                  const std::vector<AvatarImage>& images) = 0;
    virtual Status deleteUserAvatar(const std::string& id) = 0;
    virtual Status saveAvatarPoses(const std::string& avatarId, const std::string& packId,
                                   const std::string& manifestPatch,
                                   const std::vector<AvatarImage>& images) = 0;
    virtual Status deleteAvatarPoses(const std::string& avatarId, const std::string& packId) = 0;
};

// Stands in until the avatar store exists: no user avatars, no pose packs, and saving fails.
class NoUserAvatarsHost final : public AvatarHost {
public:
    Result<std::vector<UserAvatarEntry>> listUserAvatars() override {
        return std::vector<UserAvatarEntry>{};
    }
    Result<std::vector<std::string>> listUserAvatarFolders() override {
        return std::vector<std::string>{};
    }
    Result<std::vector<PosePackEntry>> listAvatarPoses() override {
        return std::vector<PosePackEntry>{};
    }
    Status saveUserAvatar(const std::string&, const std::string&,
                          const std::vector<AvatarImage>&) override {
        return Status::failure("Imported avatars are not available in this build");
    }
    Status deleteUserAvatar(const std::string&) override {
        return Status::failure("Imported avatars are not available in this build");
    }
    Status saveAvatarPoses(const std::string&, const std::string&, const std::string&,
                           const std::vector<AvatarImage>&) override {
        return Status::failure("Pose packs are not available in this build");
    }
    Status deleteAvatarPoses(const std::string&, const std::string&) override {
        return Status::failure("Pose packs are not available in this build");
    }
};

} // namespace tiko::ui
