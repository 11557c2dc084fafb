#pragma once

#include "avatar_files.h"
#include "avatar_records.h"
#include "host/logging/logger.h"

#include <optional>
#include <string>
#include <vector>

namespace tiko::avatars {

// The user's own avatars ("avatars/{id}") and the pose packs installed on avatars
// ("avatars/{id}/poses/{packId}" for user avatars, "avatar-poses/{avatarKey}/{packId}" for
// built-in ones) below the application data folder. Holds nothing in memory: every call reads
// the folders afresh. Anything new is written into a hidden staging folder and becomes visible
// by one rename; a replaced folder is moved aside first and removed only once the new one is
// in place, so an interrupted run leaves the old or the new version whole, and the next call
// that touches that name (or any listing) finishes or undoes it.
class AvatarStore {
public:
    // appData: the application data folder, or why it could not be found.
    AvatarStore(Result<fs::path> appData, AvatarFiles& files, log::Logger& log);

    Result<std::vector<UserAvatarEntry>> listUserAvatars();
    // Every folder name under "avatars", also those of avatars that do not load, so a new
    // avatar never takes the name of one that is there but hidden.
    Result<std::vector<std::string>> listUserAvatarFolders();
    Result<UserAvatarEntry> saveUserAvatar(const std::string& id, const std::string& manifest,
                                           const std::vector<AvatarImage>& images);
    Status deleteUserAvatar(const std::string& id);

    std::vector<PosePackEntry> listAvatarPoses();
    Result<PosePackEntry> saveAvatarPoses(const std::string& avatarId, const std::string& packId,
                                          const std::string& manifestPatch,
                                          const std::vector<AvatarImage>& images);
    Status deleteAvatarPoses(const std::string& avatarId, const std::optional<std::string>& packId);

private:
    // The texts one command uses for staging failures.
    struct StagingTexts;
    static const StagingTexts kAvatarTexts;
    static const StagingTexts kPoseTexts;

    Result<fs::path> root(const char* name);
    // A validated name in one of the two roots, with what an interrupted run left of it
    // recovered first.
    struct Place {
        std::string name;
        fs::path root;
        fs::path folder() const { return root / name; }
    };
    Result<Place> locate(const std::string& nameText, const char* rootName);
    // The avatar's place and the validated pack id.
    struct PackPlace {
        Place avatar;
        std::string packId;
    };
    Result<PackPlace> locatePack(const std::string& avatarText, const std::string& packIdText,
                                 const char* rootName);
    // A pack's staging folder in `folder`, holding its images and "manifest.json"; on failure
    // nothing of it is left.
    Result<fs::path> stagePack(const fs::path& folder, const std::string& packId,
                               const std::string& manifestPatch,
                               const std::vector<AvatarImage>& images);
    // Puts right what an interrupted pose-pack save or delete left in a user avatar: the pack
    // folders as for any folder, and the animations of a pack that is there after all back into
    // the manifest, should the cut have come between the manifest and the folder.
    void recoverUserPacks(const fs::path& avatarFolder);
    // Takes the animations of `packs` (installed in "poses") out of the avatar's manifest.
    Status removeFromManifest(const fs::path& avatarFolder, const std::vector<std::string>& packs);
    // Makes the staging folder and writes the images and the manifest into it; on failure
    // nothing of it is left.
    Status stageFolder(const fs::path& staging, const std::vector<AvatarImage>& images,
                       const char* manifestName, const std::string& manifestText,
                       const StagingTexts& texts);
    Status stageImages(const fs::path& staging, const std::vector<AvatarImage>& images,
                       const StagingTexts& texts);
    Result<PosePackEntry> saveUserPoses(const std::string& idText, const std::string& avatarId,
                                        const std::string& packIdText,
                                        const std::string& manifestPatch,
                                        const std::vector<AvatarImage>& images);
    Result<PosePackEntry> saveBuiltInPoses(const std::string& keyText,
                                           const std::string& packIdText,
                                           const std::string& manifestPatch,
                                           const std::vector<AvatarImage>& images);
    Status deleteUserPoses(const std::string& idText, const std::optional<std::string>& packId);
    Status deleteBuiltInPoses(const std::string& keyText, const std::optional<std::string>& packId);
    void listPacksIn(const fs::path& folder, const std::string& avatarKey,
                     std::vector<PosePackEntry>& out);
    void logInfo(const std::string& message);

    Result<fs::path> appData_;
    AvatarFiles& files_;
    log::Logger& log_;
};

} // namespace tiko::avatars
