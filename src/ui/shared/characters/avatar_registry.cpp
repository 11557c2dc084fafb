/*
 * Joins the avatars bundled as resources and those the host stores into one cached list, and turns
 * an avatar id into a source the loader can read. A "user:" prefix on the id tells the two kinds
 * apart; the rest of such an id is the folder name. Saving builds and checks a manifest first and
 * then calls the host. Once the host has been asked to save or delete, the cache is dropped, so
 * the next list() reads everything again.
 */
#include "ui/shared/characters/avatar_registry.h"

#include "ui/shared/characters/avatar_directory_name.h"
#include "ui/shared/characters/frame_url.h"
#include "ui/shared/characters/pose_catalogue.h"
#include "ui/shared/characters/pose_pack_merge.h"

#include <algorithm>
#include <filesystem>

namespace tiko::ui {
namespace {

constexpr std::string_view kUserPrefix = "user:";

void addUnique(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(name);
    }
}

// Whether an animation shows a frame a pose pack put into a user avatar's folder.
bool showsPoseFrame(const ManifestJson& entry) {
    // An entry without a frame array counts as showing no pose frame, so a malformed animation is
    // treated as the avatar's own.
    if (!entry.is_object() || !entry.contains("frames") || !entry.at("frames").is_array()) {
        return false;
    }
    return std::any_of(
        entry.at("frames").begin(), entry.at("frames").end(), [](const ManifestJson& f) {
            return f.is_string() && f.get_ref<const std::string&>().starts_with("poses/");
        });
}

} // namespace

AvatarRegistry::AvatarRegistry(AvatarHost& host, CharacterLoader& loader, PageLogSink& sink,
                               PackFileReader reader)
    : host_(host)
    , loader_(loader)
    , log_("CHARACTER", sink)
    , reader_(std::move(reader)) {}

bool AvatarRegistry::isUserAvatar(std::string_view id) {
    // substr stops at the end of a shorter id, so an id of fewer than five characters simply
    // compares unequal.
    return id.substr(0, kUserPrefix.size()) == kUserPrefix;
}

std::string AvatarRegistry::userAvatarId(std::string_view directoryName) {
    return std::string(kUserPrefix) + std::string(directoryName);
}

std::string AvatarRegistry::directoryName(std::string_view id) {
    // Undoes userAvatarId: "user:cat" gives "cat". An id without the prefix comes back unchanged,
    // so callers may pass either form.
    return std::string(isUserAvatar(id) ? id.substr(kUserPrefix.size()) : id);
}

CharacterSource AvatarRegistry::userSource(const UserAvatarEntry& record) const {
    // The resolver lambda keeps its own copies because the source outlives the record: in
    // resolve() the host's list is gone by the time the caller uses the result.
    const std::string directory = record.directory;
    const std::string modified = record.modified;
    return CharacterSource{userAvatarId(record.id), "user",
                           [directory, modified](std::string_view path) {
                               return userFileUrl(
                                   std::filesystem::path(directory) / std::string(path), modified);
                           },
                           record.manifest, record.id};
}

// A built-in id gets its source without a check that such an avatar exists. A user id is looked up
// in a new host listing, not in the cache, so the manifest is the one the host holds now. The
// result is empty when no record matches or the listing fails.
std::optional<CharacterSource> AvatarRegistry::resolve(const std::string& id) {
    if (!isUserAvatar(id)) {
        return CharacterLoader::builtInSource(id);
    }
    const std::string name = directoryName(id);
    if (auto records = host_.listUserAvatars(); records.ok()) {
        for (const UserAvatarEntry& r : records.value()) {
            if (r.id == name) {
                return userSource(r);
            }
        }
    }
    log_.warn("Imported avatar \"" + name + "\" is no longer on disk");
    return std::nullopt;
}

std::vector<AvatarListEntry> AvatarRegistry::listBuiltIn(const std::vector<PosePackEntry>& packs) {
    // Collects the animation names of one built-in avatar: those in its own manifest, or the base
    // slots when that yields none, followed by names its pose packs add. With "idle" and "wave" in
    // the manifest and "wave" and "sleep" in a pack, the result is idle, wave, sleep.
    auto slotsOf = [&](const std::string& id) {
        std::vector<std::string> names;
        const auto text = reader_(":/characters/" + id + "/character.json");
        if (text.ok()) {
            // Parsing without exceptions turns bad JSON into a discarded value, which is not an
            // object and so falls through to the base slots.
            const ManifestJson doc = ManifestJson::parse(text.value(), nullptr, false);
            if (doc.is_object() && doc.contains("animations") && doc.at("animations").is_object()) {
                for (const auto& item : doc.at("animations").items()) {
                    names.push_back(item.key());
                }
            }
        }
        if (names.empty()) {
            names = baseSlots();
        }
        for (const PosePackEntry& p : packs) {
            if (p.avatarKey != id) {
                continue;
            }
            const auto patch = posePackPatch(p);
            if (patch && patch->is_object() && patch->contains("animations") &&
                patch->at("animations").is_object()) {
                for (const auto& item : patch->at("animations").items()) {
                    addUnique(names, item.key());
                }
            }
        }
        return names;
    };

    std::vector<AvatarListEntry> out;
    const auto index = reader_(":/characters/index.json");
    const ManifestJson doc =
        index.ok() ? ManifestJson::parse(index.value(), nullptr, false) : ManifestJson();
    // An index that can't be read or parsed still yields the default avatar, so the user has one
    // to pick. Valid JSON that is not an array gives an empty list instead.
    if (!index.ok() || doc.is_discarded()) {
        log_.error("Could not read the bundled avatar index");
        out.push_back({kDefaultAvatarId, "Tiko Tobble", "bundled",
                       builtInFrameUrl(kDefaultAvatarId, "thumbnail.png"),
                       slotsOf(kDefaultAvatarId)});
        return out;
    }
    if (!doc.is_array()) {
        return out;
    }
    for (const ManifestJson& e : doc) {
        if (!e.is_object() || !e.contains("id") || !e.at("id").is_string()) {
            continue;
        }
        const std::string id = e.at("id").get<std::string>();
        // A missing or non-text name falls back to the id, while an entry without a text id has
        // been skipped above.
        const std::string name =
            e.contains("name") && e.at("name").is_string() ? e.at("name").get<std::string>() : id;
        std::optional<std::string> thumb;
        if (e.contains("thumbnail") && e.at("thumbnail").is_string()) {
            thumb = "qrc:/characters/" + e.at("thumbnail").get<std::string>();
        }
        out.push_back({id, name, "bundled", thumb, slotsOf(id)});
    }
    return out;
}

std::vector<AvatarListEntry> AvatarRegistry::listUser() {
    std::vector<AvatarListEntry> out;
    auto records = host_.listUserAvatars();
    // Cleared on each run, so that listAfresh() never reports a failure from an earlier listing.
    userListFailure_.reset();
    if (!records.ok()) {
        log_.error("Could not list imported avatars", records.error());
        userListFailure_ = records.error();
        return out;
    }
    for (const UserAvatarEntry& r : records.value()) {
        // Each avatar is loaded in full, which makes this listing costly and is a reason to cache
        // it. One that fails to load is logged and left out without stopping the others.
        const CharacterLoadResult loaded = loader_.load(userSource(r));
        if (const auto* error = std::get_if<CharacterLoadError>(&loaded)) {
            log_.warn("Imported avatar \"" + r.id + "\" could not be loaded; hiding it",
                      PageError{CharacterLoadError::name, error->message});
            continue;
        }
        const auto& character = std::get<LoadedCharacter>(loaded);
        std::optional<std::string> thumb;
        if (character.manifest.thumbnail) {
            thumb = character.resolve(*character.manifest.thumbnail);
        }
        out.push_back({userAvatarId(r.id), character.manifest.name, "user", thumb,
                       character.manifest.animations.names()});
    }
    return out;
}

// The returned reference points into the cache. It must not be kept across a refresh or a call
// that saves or deletes, since those replace or destroy the list.
const std::vector<AvatarListEntry>& AvatarRegistry::list(bool refresh) {
    if (cache_ && !refresh) {
        return *cache_;
    }
    std::vector<PosePackEntry> packs;
    // When the packs can't be listed, the built-in avatars still appear, with the animations they
    // have without packs.
    if (auto p = host_.listAvatarPoses(); p.ok()) {
        packs = p.value();
    }
    std::vector<AvatarListEntry> all = listBuiltIn(packs);
    for (AvatarListEntry& e : listUser()) {
        all.push_back(std::move(e));
    }
    cache_ = std::move(all);
    return *cache_;
}

Result<std::vector<AvatarListEntry>> AvatarRegistry::listAfresh() {
    // The forced refresh matters: it runs listUser(), which sets or clears the failure tested
    // next. list() alone would return the built-in avatars with no sign that the user's are
    // missing.
    const std::vector<AvatarListEntry>& all = list(true);
    if (userListFailure_) {
        return Result<std::vector<AvatarListEntry>>::failure(*userListFailure_);
    }
    return all;
}

std::vector<PosePackEntry> AvatarRegistry::listInstalledPosePacks() {
    auto packs = host_.listAvatarPoses();
    if (!packs.ok()) {
        log_.error("Could not list installed pose packs", packs.error());
        return {};
    }
    return packs.value();
}

// Reads an avatar's name and the animations that are its own, not a pack's. The result is empty
// when the manifest is absent or is not a JSON object, which callers must treat as "unknown" and
// not as "no animations".
std::optional<AvatarRegistry::OwnAnimations>
AvatarRegistry::ownAnimations(const std::string& avatarId) {
    std::optional<std::string> text;
    if (!isUserAvatar(avatarId)) {
        if (auto read = reader_(":/characters/" + avatarId + "/character.json"); read.ok()) {
            text = read.value();
        }
    } else if (auto records = host_.listUserAvatars(); records.ok()) {
        for (const UserAvatarEntry& r : records.value()) {
            if (r.id == directoryName(avatarId)) {
                text = r.manifest;
            }
        }
    }
    // With no text the document is null, so both a missing and a malformed manifest end at the
    // test below.
    const ManifestJson doc =
        text ? ManifestJson::parse(*text, nullptr, false) : ManifestJson(nullptr);
    if (!doc.is_object()) {
        return std::nullopt;
    }
    OwnAnimations own;
    own.name = doc.contains("name") && doc.at("name").is_string()
                   ? doc.at("name").get<std::string>()
                   : avatarId;
    if (doc.contains("animations") && doc.at("animations").is_object()) {
        for (const auto& item : doc.at("animations").items()) {
            // A user avatar's manifest can also hold poses from installed packs. An animation with
            // a frame such as "poses/wave.png" is left out, so that installing the same pack again
            // is not taken for adding nothing. Built-in manifests are taken whole.
            if (!isUserAvatar(avatarId) || !showsPoseFrame(item.value())) {
                own.animations.push_back(item.key());
            }
        }
    }
    return own;
}

std::vector<std::string> AvatarRegistry::packsThatAddPoses(const std::string& avatarId) {
    const auto own = ownAnimations(avatarId);
    std::vector<std::string> out;
    for (const PosePackDefinition& pack : posePacks()) {
        // One missing pose is enough: a pack with "wave" and "sleep" is offered to an avatar that
        // has just "wave". If the avatar's animations are unknown, every pack is offered.
        const bool addsOne =
            !own || std::any_of(pack.poses.begin(), pack.poses.end(), [&own](const auto& pose) {
                return std::find(own->animations.begin(), own->animations.end(), pose) ==
                       own->animations.end();
            });
        if (addsOne) {
            out.push_back(pack.id);
        }
    }
    return out;
}

std::string AvatarRegistry::newDirectoryName(const std::string& displayName, std::int64_t nowMs) {
    std::vector<std::string> taken;
    if (auto folders = host_.listUserAvatarFolders(); folders.ok()) {
        taken = folders.value();
    } else {
        log_.error("Could not list the avatar folders", folders.error());
        // The fallback knows less than the host's folder list, as avatars that fail to load are
        // not in it. Built-in ids are, and so count as taken here.
        for (const AvatarListEntry& e : list()) {
            taken.push_back(directoryName(e.id));
        }
    }
    return newAvatarDirectoryName(displayName, taken, nowMs);
}

Result<std::string> AvatarRegistry::saveStillAvatar(const std::string& directoryName,
                                                    const std::string& displayName,
                                                    const std::vector<AvatarImage>& images) {
    // The manifest needs just the slot and extension of each image; the image data goes to the
    // host separately.
    std::vector<std::pair<std::string, std::string>> imageSlots;
    for (const AvatarImage& i : images) {
        imageSlots.emplace_back(i.slot, i.extension);
    }
    // A manifest that can't be built ends the call before the host is asked, leaving the stored
    // avatars and the cache as they were.
    const auto manifest = buildStillAvatarManifest(directoryName, displayName, imageSlots);
    if (!manifest.ok()) {
        return Result<std::string>::failure(manifest.error());
    }
    const Status saved = host_.saveUserAvatar(directoryName, manifest.value().dump(2), images);
    // Dropped before the result is looked at, so after a failed save too the next list() shows
    // what the host really has.
    cache_.reset();
    if (!saved.ok()) {
        return Result<std::string>::failure(saved.error());
    }
    log_.info("Imported avatar \"" + displayName + "\"");
    return userAvatarId(directoryName);
}

// Follows the same order as saveStillAvatar: build the manifest, save, drop the cache, then
// report. On success the caller gets the prefixed id, which resolve() accepts, and not the bare
// folder name.
Result<std::string> AvatarRegistry::saveSheetAvatar(const SheetAvatarInput& input,
                                                    const std::vector<AvatarImage>& images) {
    const auto manifest = buildSheetAvatarManifest(input);
    if (!manifest.ok()) {
        return Result<std::string>::failure(manifest.error());
    }
    const Status saved =
        host_.saveUserAvatar(input.directoryName, manifest.value().dump(2), images);
    cache_.reset();
    if (!saved.ok()) {
        return Result<std::string>::failure(saved.error());
    }
    log_.info("Imported animated avatar \"" + input.displayName + "\"");
    return userAvatarId(input.directoryName);
}

Status AvatarRegistry::savePosePack(const std::string& avatarId, const std::string& packId,
                                    const std::function<bool(const std::string&, int)>& hasCell,
                                    int cellWidth, int cellHeight,
                                    const std::vector<AvatarImage>& images) {
    // The patch is told whether the avatar is a user's or built-in, and holds the animations for
    // which the build step found cells through `hasCell`.
    const auto patch =
        buildPosePackPatch(packId, hasCell, cellWidth, cellHeight, isUserAvatar(avatarId), log_);
    if (!patch.ok()) {
        return Status::failure(patch.error());
    }
    // An install that adds nothing would still be reported as done; say so instead.
    const ManifestJson& added = patch.value().at("animations");
    // The check is skipped when the avatar's own animations are unknown or the patch has none; the
    // save then goes to the host, whose answer decides.
    if (const auto own = ownAnimations(avatarId); own && !added.empty()) {
        bool nothingNew = true;
        for (const auto& item : added.items()) {
            // Stays true while each name in the patch is already the avatar's own. A patch with
            // "wave" and "sleep" for an avatar that has "wave" turns it false at "sleep", and the
            // whole patch is saved.
            nothingNew = nothingNew && std::find(own->animations.begin(), own->animations.end(),
                                                 item.key()) != own->animations.end();
        }
        if (nothingNew) {
            return Status::failure("Every pose of \"" + findPosePack(packId)->name +
                                   "\" is already part of " + own->name);
        }
    }
    const Status saved = host_.saveAvatarPoses(avatarId, packId, patch.value().dump(2), images);
    // Packs change the animation names listed for an avatar, so the cached list is out of date
    // after this call.
    cache_.reset();
    if (saved.ok()) {
        log_.info("Saved pose pack \"" + packId + "\" for avatar \"" + avatarId + "\"");
    }
    return saved;
}

Status AvatarRegistry::deleteUserAvatar(const std::string& id) {
    // The host knows user avatars by folder name, so the prefix is taken off first.
    Status s = host_.deleteUserAvatar(directoryName(id));
    cache_.reset();
    return s;
}

Status AvatarRegistry::deletePosePack(const std::string& avatarId, const std::string& packId) {
    // Here the avatar id goes to the host as given, with its prefix if it has one, just as
    // savePosePack passes it.
    Status s = host_.deleteAvatarPoses(avatarId, packId);
    cache_.reset();
    return s;
}

} // namespace tiko::ui
