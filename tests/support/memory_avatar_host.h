#pragma once

#include "ui/shared/characters/avatar_host.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tiko::test {

// User avatars kept in memory as the host keeps them on disk: a saved manifest lists at once.
// `failure` makes every save and delete fail with that text; `listFailure` the listing of the
// user's avatars.
struct MemoryAvatarHost final : ui::AvatarHost {
    std::map<std::string, ui::UserAvatarEntry> avatars;
    std::map<std::string, std::vector<ui::AvatarImage>> images;
    // Installed pose packs in install order, and the images each brought.
    std::vector<ui::PosePackEntry> posePacks;
    std::map<std::string, std::vector<ui::AvatarImage>> poseImages; // by "{avatarId}/{packId}"
    std::optional<std::string> failure;
    std::optional<std::string> listFailure;

    Result<std::vector<ui::UserAvatarEntry>> listUserAvatars() override {
        if (listFailure) {
            return Result<std::vector<ui::UserAvatarEntry>>::failure(*listFailure);
        }
        std::vector<ui::UserAvatarEntry> out;
        for (const auto& [id, entry] : avatars) {
            out.push_back(entry);
        }
        return out;
    }
    Result<std::vector<std::string>> listUserAvatarFolders() override {
        std::vector<std::string> out;
        for (const auto& [id, entry] : avatars) {
            out.push_back(id);
        }
        return out;
    }
    Result<std::vector<ui::PosePackEntry>> listAvatarPoses() override { return posePacks; }
    Status saveUserAvatar(const std::string& id, const std::string& manifest,
                          const std::vector<ui::AvatarImage>& saved) override {
        if (failure) {
            return Status::failure(*failure);
        }
        avatars[id] = {id, "/avatars/" + id, manifest, "1"};
        images[id] = saved;
        return {};
    }
    Status deleteUserAvatar(const std::string& id) override {
        if (failure) {
            return Status::failure(*failure);
        }
        avatars.erase(id);
        images.erase(id);
        return {};
    }
    // Kept under the avatar's id as given, which the pages match as well as the folder name.
    Status saveAvatarPoses(const std::string& avatarId, const std::string& packId,
                           const std::string& patch,
                           const std::vector<ui::AvatarImage>& saved) override {
        if (failure) {
            return Status::failure(*failure);
        }
        dropPosePack(avatarId, packId);
        posePacks.push_back({avatarId, packId, "/avatar-poses/" + avatarId + "/" + packId,
                             nlohmann::ordered_json(patch), "1"});
        poseImages[avatarId + "/" + packId] = saved;
        return {};
    }
    Status deleteAvatarPoses(const std::string& avatarId, const std::string& packId) override {
        if (failure) {
            return Status::failure(*failure);
        }
        dropPosePack(avatarId, packId);
        return {};
    }

private:
    void dropPosePack(const std::string& avatarId, const std::string& packId) {
        std::erase_if(posePacks, [&](const ui::PosePackEntry& p) {
            return p.avatarKey == avatarId && p.packId == packId;
        });
        poseImages.erase(avatarId + "/" + packId);
    }
};

} // namespace tiko::test
