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
    Result<std::vector<ui::PosePackEntry>> listAvatarPoses() override {
        return std::vector<ui::PosePackEntry>{};
    }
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
    Status saveAvatarPoses(const std::string&, const std::string&, const std::string&,
                           const std::vector<ui::AvatarImage>&) override {
        return Status::failure("no pose packs here");
    }
    Status deleteAvatarPoses(const std::string&, const std::string&) override { return {}; }
};

} // namespace tiko::test
