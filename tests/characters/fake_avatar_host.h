/*
 * Stands in for avatar storage in tests. The list calls return what the test put in the public
 * fields, and the save and delete calls record their arguments instead of writing files. Fields
 * are read at call time, so a test can change them after a loader or registry was built on the
 * host.
 */
#pragma once

#include "ui/shared/characters/avatar_host.h"

// An avatar host whose lists the test sets, and which can be made to fail.
struct FakeAvatarHost : tiko::ui::AvatarHost {
    std::vector<tiko::ui::UserAvatarEntry> avatars;
    std::vector<tiko::ui::PosePackEntry> packs;
    std::vector<std::string> folders;
    // Fails both listUserAvatars and listUserAvatarFolders; the pose packs have their own flag.
    bool failAvatars = false;
    bool failPacks = false;
    std::vector<std::string> deleted;
    // Holds both kinds of save in call order: "id|manifest" for an avatar, "avatarId/packId|patch"
    // for a pose pack.
    std::vector<std::string> savedManifests;
    // While empty, saveUserAvatar succeeds; other text becomes its error and nothing is recorded.
    // saveAvatarPoses does not look at it.
    std::string failSave;

    tiko::Result<std::vector<tiko::ui::UserAvatarEntry>> listUserAvatars() override {
        if (failAvatars) {
            return tiko::Result<std::vector<tiko::ui::UserAvatarEntry>>::failure("disk gone");
        }
        return avatars;
    }
    tiko::Result<std::vector<std::string>> listUserAvatarFolders() override {
        if (failAvatars) {
            return tiko::Result<std::vector<std::string>>::failure("disk gone");
        }
        return folders;
    }
    tiko::Result<std::vector<tiko::ui::PosePackEntry>> listAvatarPoses() override {
        if (failPacks) {
            return tiko::Result<std::vector<tiko::ui::PosePackEntry>>::failure("disk gone");
        }
        return packs;
    }
    tiko::Status saveUserAvatar(const std::string& id, const std::string& manifest,
                                const std::vector<tiko::ui::AvatarImage>&) override {
        if (!failSave.empty()) {
            return tiko::Status::failure(failSave);
        }
        savedManifests.push_back(id + "|" + manifest);
        return {};
    }
    tiko::Status deleteUserAvatar(const std::string& id) override {
        deleted.push_back(id);
        return {};
    }
    tiko::Status saveAvatarPoses(const std::string& avatarId, const std::string& packId,
                                 const std::string& patch,
                                 const std::vector<tiko::ui::AvatarImage>&) override {
        savedManifests.push_back(avatarId + "/" + packId + "|" + patch);
        return {};
    }
    tiko::Status deleteAvatarPoses(const std::string&, const std::string&) override { return {}; }
};
