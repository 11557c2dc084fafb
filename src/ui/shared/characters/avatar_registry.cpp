#include "ui/shared/characters/avatar_registry.h"

#include "ui/shared/characters/frame_url.h"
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

} // namespace

AvatarRegistry::AvatarRegistry(AvatarHost& host, CharacterLoader& loader, PageLogSink& sink,
                               PackFileReader reader)
    : host_(host)
    , loader_(loader)
    , log_("CHARACTER", sink)
    , reader_(std::move(reader)) {}

bool AvatarRegistry::isUserAvatar(std::string_view id) {
    return id.substr(0, kUserPrefix.size()) == kUserPrefix;
}

std::string AvatarRegistry::userAvatarId(std::string_view directoryName) {
    return std::string(kUserPrefix) + std::string(directoryName);
}

std::string AvatarRegistry::directoryName(std::string_view id) {
    return std::string(isUserAvatar(id) ? id.substr(kUserPrefix.size()) : id);
}

CharacterSource AvatarRegistry::userSource(const UserAvatarEntry& record) const {
    const std::string directory = record.directory;
    const std::string modified = record.modified;
    return CharacterSource{userAvatarId(record.id), "user",
                           [directory, modified](std::string_view path) {
                               return userFileUrl(
                                   std::filesystem::path(directory) / std::string(path), modified);
                           },
                           record.manifest, record.id};
}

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
    auto slotsOf = [&](const std::string& id) {
        std::vector<std::string> names;
        const auto text = reader_(":/characters/" + id + "/character.json");
        if (text.ok()) {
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
    if (!records.ok()) {
        log_.error("Could not list imported avatars", records.error());
        return out;
    }
    for (const UserAvatarEntry& r : records.value()) {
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

const std::vector<AvatarListEntry>& AvatarRegistry::list(bool refresh) {
    if (cache_ && !refresh) {
        return *cache_;
    }
    std::vector<PosePackEntry> packs;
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

std::vector<PosePackEntry> AvatarRegistry::listInstalledPosePacks() {
    auto packs = host_.listAvatarPoses();
    if (!packs.ok()) {
        log_.error("Could not list installed pose packs", packs.error());
        return {};
    }
    return packs.value();
}

Result<std::string> AvatarRegistry::saveStillAvatar(const std::string& directoryName,
                                                    const std::string& displayName,
                                                    const std::vector<AvatarImage>& images) {
    std::vector<std::pair<std::string, std::string>> imageSlots;
    for (const AvatarImage& i : images) {
        imageSlots.emplace_back(i.slot, i.extension);
    }
    const auto manifest = buildStillAvatarManifest(directoryName, displayName, imageSlots);
    if (!manifest.ok()) {
        return Result<std::string>::failure(manifest.error());
    }
    const Status saved = host_.saveUserAvatar(directoryName, manifest.value().dump(2), images);
    cache_.reset();
    if (!saved.ok()) {
        return Result<std::string>::failure(saved.error());
    }
    log_.info("Imported avatar \"" + displayName + "\"");
    return userAvatarId(directoryName);
}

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
    const auto patch =
        buildPosePackPatch(packId, hasCell, cellWidth, cellHeight, isUserAvatar(avatarId), log_);
    if (!patch.ok()) {
        return Status::failure(patch.error());
    }
    const Status saved = host_.saveAvatarPoses(avatarId, packId, patch.value().dump(2), images);
    cache_.reset();
    if (saved.ok()) {
        log_.info("Saved pose pack \"" + packId + "\" for avatar \"" + avatarId + "\"");
    }
    return saved;
}

Status AvatarRegistry::deleteUserAvatar(const std::string& id) {
    Status s = host_.deleteUserAvatar(directoryName(id));
    cache_.reset();
    return s;
}

Status AvatarRegistry::deletePosePack(const std::string& avatarId, const std::string& packId) {
    Status s = host_.deleteAvatarPoses(avatarId, packId);
    cache_.reset();
    return s;
}

} // namespace tiko::ui
