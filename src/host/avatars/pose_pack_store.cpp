/*
 * Saves, deletes and lists pose packs for two kinds of avatar. Ids that start with "user:" go to
 * functions that keep the avatar's character.json in step with its "poses" folder; other ids go to
 * functions that handle folders alone. A save recovers leftovers, stages the pack and swaps it in
 * through FolderInstall; for a user avatar the merged manifest is staged as well and renamed into
 * place after the swap. Deleting from a user avatar edits the manifest first and removes the
 * folder afterwards.
 */
#include "avatar_id.h"
#include "avatar_store.h"
#include "folder_swap.h"
#include "manifest_merge.h"

#include <algorithm>

namespace tiko::avatars {
namespace {

constexpr std::string_view kUserPrefix = "user:";
// Lies beside character.json, so putting it in place is a rename within one folder. It has none of
// the companion suffixes, so recoverFolders passes it by and recoverUserPacks removes it by name.
constexpr const char* kStagedManifest = ".character.json.tmp";

// A pack's patch as installed, or null when it cannot be read.
Json installedPatch(AvatarFiles& files, const fs::path& packFolder) {
    const auto text = files.readFile(packFolder / "manifest.json");
    if (!text) {
        // With a null patch, removePackAnimations goes by frame paths alone and
        // restorePackAnimations changes nothing.
        return Json();
    }
    auto parsed = parseJsonText(*text);
    return parsed ? std::move(parsed).value() : Json();
}

// An avatar's manifest when it reads as a JSON object.
std::optional<Json> manifestObject(AvatarFiles& files, const fs::path& file) {
    const auto text = files.readFile(file);
    auto manifest = text ? parseJsonText(*text) : Result<Json>::failure(text.error());
    if (!manifest || !manifest->is_object()) {
        return std::nullopt;
    }
    return std::move(manifest).value();
}

} // namespace

Result<fs::path> AvatarStore::stagePack(const fs::path& folder, const std::string& packId,
                                        const std::string& manifestPatch,
                                        const std::vector<AvatarImage>& images) {
    // Must come before the swap: an old version still aside is put back here, whereas swapIn would
    // delete it.
    recoverFolder(files_, folder, packId);
    const fs::path staging = folder / stagingName(packId);
    if (Status staged = stageFolder(staging, images, "manifest.json", manifestPatch, kPoseTexts);
        !staged) {
        return Result<fs::path>::failure(staged.error());
    }
    return staging;
}

Result<PosePackEntry> AvatarStore::saveAvatarPoses(const std::string& avatarId,
                                                   const std::string& packId,
                                                   const std::string& manifestPatch,
                                                   const std::vector<AvatarImage>& images) {
    if (avatarId.starts_with(kUserPrefix)) {
        // The bare id names the folder, while the full id with its prefix is handed on for the
        // entry that is returned.
        return saveUserPoses(avatarId.substr(kUserPrefix.size()), avatarId, packId, manifestPatch,
                             images);
    }
    return saveBuiltInPoses(avatarId, packId, manifestPatch, images);
}

Result<PosePackEntry> AvatarStore::saveUserPoses(const std::string& idText,
                                                 const std::string& avatarId,
                                                 const std::string& packIdText,
                                                 const std::string& manifestPatch,
                                                 const std::vector<AvatarImage>& images) {
    using Out = Result<PosePackEntry>;
    const auto place = locatePack(idText, packIdText, "avatars");
    if (!place) {
        return Out::failure(place.error());
    }
    const std::string& id = place->avatar.name;
    const std::string& packId = place->packId;
    const fs::path avatarFolder = place->avatar.folder();
    // The avatar itself must exist already; only its "poses" folder is made on demand.
    if (!files_.isDirectory(avatarFolder)) {
        return Out::failure("User avatar " + inQuotes(id) + " not found");
    }
    const fs::path poses = avatarFolder / "poses";
    if (Status made = files_.createDirectories(poses); !made) {
        return Out::failure("Could not create poses directory: " + made.error());
    }
    // Has to run before stagePack. That function's own recovery would use up the pack's leftovers
    // without putting its animations back into the manifest.
    recoverUserPacks(avatarFolder);
    const auto staging = stagePack(poses, packId, manifestPatch, images);
    if (!staging) {
        return Out::failure(staging.error());
    }
    const fs::path manifestFile = avatarFolder / "character.json";
    const fs::path stagedManifest = avatarFolder / kStagedManifest;
    // Clears both staged items, whichever of them exist by then. It leaves the live manifest and
    // the installed pack alone, so later steps must put those right before calling it.
    const auto fail = [&](const std::string& error) {
        (void)files_.removeAll(*staging);
        (void)files_.removeAll(stagedManifest);
        return Out::failure(error);
    };

    // The text is kept as read, so that a failed save can write back exactly what was there,
    // formatting included.
    const auto original = files_.readFile(manifestFile);
    if (!original) {
        return fail("Could not read character.json: " + original.error());
    }
    auto manifest = parseJsonText(*original);
    if (!manifest) {
        return fail("Invalid character.json: " + manifest.error());
    }
    if (!manifest->is_object()) {
        return fail("Invalid character.json: the document is not a JSON object");
    }
    const auto patch = parseJsonText(manifestPatch);
    if (!patch) {
        return fail("Invalid manifest patch: " + patch.error());
    }
    // A reinstalled pack first gives up what its old version added, so names the new version
    // no longer has do not linger on frames that are about to go.
    const fs::path packFolder = poses / packId;
    // Two manifests are prepared: one without the old pack and one with the new pack added. If the
    // old version brought "spin" and "bow" and the new one brings only "bow", the first has
    // neither and the second has just "bow".
    Json withoutOld = manifest.value();
    // True only when an old folder exists and the manifest really lost something; otherwise the
    // step in between is not written.
    const bool oldPackLeft =
        files_.isDirectory(packFolder) &&
        removePackAnimations(withoutOld, installedPatch(files_, packFolder), packId);
    Json merged = withoutOld;
    addPackAnimations(merged, *patch);
    // Both texts are made before the live manifest is touched, so a formatting failure changes
    // nothing there.
    const auto mergedText = printManifest(merged);
    const auto withoutOldText = printManifest(withoutOld);
    if (!mergedText || !withoutOldText) {
        return fail("Could not format character.json: " +
                    (mergedText ? withoutOldText.error() : mergedText.error()));
    }
    // Writing the full text now leaves only a rename to do after the swap.
    if (Status written = files_.writeFile(stagedManifest, *mergedText); !written) {
        return fail("Could not stage character.json update: " + written.error());
    }

    // The manifest never names a frame that is not on disk: the old pack's animations leave it
    // before the old frames go, the new ones enter it after the new frames are in place.
    if (oldPackLeft) {
        // If the run stops after this write but before the swap, the staging folder is still
        // there. That makes recoverUserPacks look at this pack and put the old animations back.
        if (Status written = files_.replaceFile(manifestFile, *withoutOldText); !written) {
            return fail("Could not update character.json: " + written.error());
        }
    }
    // Needed only if the manifest without the old pack was written; in other cases the live file
    // still holds the original.
    const auto restoreManifest = [&] {
        if (oldPackLeft) {
            (void)files_.replaceFile(manifestFile, *original);
        }
    };
    FolderInstall install(files_, *staging, packFolder);
    // On failure swapIn has tried to put the old frames back, so the manifest may name them again.
    if (Status placed = install.swapIn(); !placed) {
        restoreManifest();
        return fail("Could not install pose pack: " + placed.error());
    }
    // This rename completes the save. If it fails, the folders are reversed first and the manifest
    // second, so the old frames are back before the old text names them. The staging folder has
    // already been renamed away by then.
    if (Status renamed = files_.rename(stagedManifest, manifestFile); !renamed) {
        install.undo();
        restoreManifest();
        return fail("Could not update character.json: " + renamed.error());
    }
    // The old folder is kept until here because undo needs it if the manifest rename fails.
    install.finish();
    logInfo("[AVATAR] Saved pose pack " + inQuotes(packId) + " for user avatar " + inQuotes(id));
    return PosePackEntry{avatarId, packId, utf8Path(packFolder), manifestPatch,
                         files_.modifiedMs(packFolder / "manifest.json")};
}

// A built-in avatar has no manifest to edit here, so swapping the folder is the whole change. The
// patch is stored as text and is not parsed in this function.
Result<PosePackEntry> AvatarStore::saveBuiltInPoses(const std::string& keyText,
                                                    const std::string& packIdText,
                                                    const std::string& manifestPatch,
                                                    const std::vector<AvatarImage>& images) {
    using Out = Result<PosePackEntry>;
    const auto place = locatePack(keyText, packIdText, "avatar-poses");
    if (!place) {
        return Out::failure(place.error());
    }
    const std::string& key = place->avatar.name;
    const std::string& packId = place->packId;
    const fs::path keyFolder = place->avatar.folder();
    if (Status made = files_.createDirectories(keyFolder); !made) {
        return Out::failure("Could not create avatar poses directory: " + made.error());
    }
    const auto staging = stagePack(keyFolder, packId, manifestPatch, images);
    if (!staging) {
        return Out::failure(staging.error());
    }
    const fs::path packFolder = keyFolder / packId;
    FolderInstall install(files_, *staging, packFolder);
    // swapIn leaves the staging folder behind when it fails, so it is removed here.
    if (Status placed = install.swapIn(); !placed) {
        (void)files_.removeAll(*staging);
        return Out::failure("Could not install pose pack: " + placed.error());
    }
    install.finish();
    logInfo("[AVATAR] Saved pose pack " + inQuotes(packId) + " for bundled avatar " +
            inQuotes(key));
    return PosePackEntry{key, packId, utf8Path(packFolder), manifestPatch,
                         files_.modifiedMs(packFolder / "manifest.json")};
}

Status AvatarStore::deleteAvatarPoses(const std::string& avatarId,
                                      const std::optional<std::string>& packId) {
    if (avatarId.starts_with(kUserPrefix)) {
        return deleteUserPoses(avatarId.substr(kUserPrefix.size()), packId);
    }
    return deleteBuiltInPoses(avatarId, packId);
}

void AvatarStore::recoverUserPacks(const fs::path& avatarFolder) {
    // Covers "poses" itself: deleting all packs renames it to ".poses.deleted" in this folder, and
    // a removal cut short is finished here.
    recoverFolders(files_, avatarFolder);
    // A staged manifest that was never renamed belongs to a save that did not complete, so it is
    // dropped.
    if (files_.exists(avatarFolder / kStagedManifest)) {
        (void)files_.removeAll(avatarFolder / kStagedManifest);
    }
    const fs::path poses = avatarFolder / "poses";
    // Only packs with leftovers are looked at, so an avatar without any costs no manifest read.
    const std::vector<std::string> recovered = recoverFolders(files_, poses);
    if (recovered.empty()) {
        return;
    }
    const fs::path manifestFile = avatarFolder / "character.json";
    auto manifest = manifestObject(files_, manifestFile);
    if (!manifest) {
        return;
    }
    bool changed = false;
    for (const std::string& pack : recovered) {
        // A pack whose removal was just finished has no folder any more, so its animations are not
        // brought back.
        if (files_.isDirectory(poses / pack)) {
            // The call stands before "|| changed" so that it still runs for later packs once one
            // has changed something.
            changed =
                restorePackAnimations(*manifest, installedPatch(files_, poses / pack)) || changed;
        }
    }
    const auto printed = printManifest(*manifest);
    if (changed && printed) {
        (void)files_.replaceFile(manifestFile, *printed);
    }
}

Status AvatarStore::removeFromManifest(const fs::path& avatarFolder,
                                       const std::vector<std::string>& packs) {
    const fs::path manifestFile = avatarFolder / "character.json";
    auto manifest = manifestObject(files_, manifestFile);
    if (!manifest) {
        // An avatar whose manifest cannot be read does not load, so no frame of it is shown.
        return {};
    }
    bool changed = false;
    for (const std::string& pack : packs) {
        // The pack's own manifest is read here, so the pack folders must still be in place when
        // this function is called.
        const Json patch = installedPatch(files_, avatarFolder / "poses" / pack);
        changed = removePackAnimations(*manifest, patch, pack) || changed;
    }
    if (!changed) {
        return {};
    }
    const auto printed = printManifest(*manifest);
    if (!printed) {
        return Status::failure(printed.error());
    }
    return files_.replaceFile(manifestFile, *printed);
}

// Deleting what is not there succeeds, for a missing avatar as well as a missing pack, so a delete
// can be repeated.
Status AvatarStore::deleteUserPoses(const std::string& idText,
                                    const std::optional<std::string>& packIdText) {
    const auto avatar = locate(idText, "avatars");
    if (!avatar) {
        return Status::failure(avatar.error());
    }
    const std::string& id = avatar->name;
    const fs::path avatarFolder = avatar->folder();
    if (!files_.isDirectory(avatarFolder)) {
        return {};
    }
    // Recovery comes before the check for the pack. Otherwise an old version still aside would
    // look absent now and come back at the next recovery.
    recoverUserPacks(avatarFolder);
    const fs::path poses = avatarFolder / "poses";
    std::optional<std::string> packId;
    if (packIdText) {
        const auto valid = validate_avatar_id(*packIdText);
        if (!valid) {
            return Status::failure(valid.error());
        }
        packId = *valid;
    }
    // Without a pack id the target is the whole "poses" folder, and each visible pack in it is
    // listed below so that its animations leave the manifest too.
    const fs::path target = packId ? poses / *packId : poses;
    if (!files_.isDirectory(target)) {
        return {};
    }
    std::vector<std::string> packs;
    if (packId) {
        packs.push_back(*packId);
    } else if (auto all = visibleFolders(files_, poses)) {
        packs = std::move(all).value();
    }
    // The manifest lets go of the frames before they go; while it still names them, they stay.
    if (Status updated = removeFromManifest(avatarFolder, packs); !updated) {
        return Status::failure("Could not update character.json: " + updated.error());
    }
    (void)removeFolder(files_, target);
    logInfo(packId ? "[AVATAR] Deleted pose pack " + inQuotes(*packId) + " for user avatar " +
                         inQuotes(id)
                   : "[AVATAR] Deleted all pose packs for user avatar " + inQuotes(id));
    return {};
}

Status AvatarStore::deleteBuiltInPoses(const std::string& keyText,
                                       const std::optional<std::string>& packIdText) {
    const auto avatar = locate(keyText, "avatar-poses");
    if (!avatar) {
        return Status::failure(avatar.error());
    }
    const std::string& key = avatar->name;
    const fs::path keyFolder = avatar->folder();
    if (!files_.isDirectory(keyFolder)) {
        return {};
    }
    // The whole folder of this avatar gets a hidden name in the root above, where the recovery in
    // listAvatarPoses finishes a removal that was cut short.
    if (!packIdText) {
        (void)removeFolder(files_, keyFolder);
        logInfo("[AVATAR] Deleted all pose packs for bundled avatar " + inQuotes(key));
        return {};
    }
    const auto packId = validate_avatar_id(*packIdText);
    if (!packId) {
        return Status::failure(packId.error());
    }
    // The pack's leftovers lie inside the avatar's folder, so they are recovered separately, and
    // before the check, for the same reason as with user avatars.
    recoverFolder(files_, keyFolder, *packId);
    if (files_.isDirectory(keyFolder / *packId)) {
        (void)removeFolder(files_, keyFolder / *packId);
        logInfo("[AVATAR] Deleted pose pack " + inQuotes(*packId) + " for bundled avatar " +
                inQuotes(key));
    }
    return {};
}

void AvatarStore::listPacksIn(const fs::path& folder, const std::string& avatarKey,
                              std::vector<PosePackEntry>& out) {
    recoverFolders(files_, folder);
    const auto packs = visibleFolders(files_, folder);
    if (!packs) {
        return;
    }
    for (const std::string& packId : packs.value()) {
        const fs::path packFolder = folder / pathFromUtf8(packId);
        const auto manifest = files_.readFile(packFolder / "manifest.json");
        // A pack whose manifest cannot be read or is not UTF-8 is left out of the list without an
        // error, and the others still appear.
        if (manifest && isUtf8(*manifest)) {
            out.push_back({avatarKey, packId, utf8Path(packFolder), *manifest,
                           files_.modifiedMs(packFolder / "manifest.json")});
        }
    }
}

std::vector<PosePackEntry> AvatarStore::listAvatarPoses() {
    std::vector<PosePackEntry> out;
    // Each root is handled on its own: if one cannot be found or listed, the packs of the other
    // are still returned.
    if (const auto poseRoot = root("avatar-poses")) {
        recoverFolders(files_, *poseRoot);
        if (const auto keys = visibleFolders(files_, *poseRoot)) {
            for (const std::string& key : keys.value()) {
                listPacksIn(*poseRoot / pathFromUtf8(key), key, out);
            }
        }
    }
    if (const auto avatars = root("avatars")) {
        recoverFolders(files_, *avatars);
        if (const auto ids = visibleFolders(files_, *avatars)) {
            for (const std::string& id : ids.value()) {
                const fs::path poses = *avatars / pathFromUtf8(id) / "poses";
                // Must run before listPacksIn, which recovers the folders too but does not touch
                // character.json, so the animations would stay missing.
                recoverUserPacks(poses.parent_path());
                if (files_.isDirectory(poses)) {
                    // The prefix is put back, so the key can be passed as it is to saveAvatarPoses
                    // or deleteAvatarPoses.
                    listPacksIn(poses, std::string(kUserPrefix) + id, out);
                }
            }
        }
    }
    // Orders by avatar key and then by pack id, so the result does not depend on the order in
    // which folders are listed.
    std::stable_sort(out.begin(), out.end(), [](const PosePackEntry& a, const PosePackEntry& b) {
        return a.avatarKey != b.avatarKey ? a.avatarKey < b.avatarKey : a.packId < b.packId;
    });
    return out;
}

} // namespace tiko::avatars
