/*
 * Adds pack animations to a loaded character in two linked steps. An accepted animation goes into
 * the manifest with its frame paths swapped for private keys, and the same keys are entered in a
 * map from key to file URL. The character's resolver is then wrapped so that it looks in that map
 * first and hands other paths to the earlier resolver.
 */
#include "ui/shared/characters/pose_pack_merge.h"

#include "base/json_depth.h"
#include "ui/shared/characters/frame_url.h"
#include "ui/shared/characters/pack_path.h"

#include <filesystem>
#include <map>
#include <memory>

namespace tiko::ui {
namespace {

// Merged patch frames are stored under keys that can never be pack paths (they hold ":"), so
// they cannot collide with the character's own frame paths.
std::string patchKey(std::size_t record, const std::string& animation, std::size_t frame) {
    // The record index keeps packs with the same animation name apart: frame 0 of "wave" in the
    // second pack becomes "pose-pack:1:wave:0".
    return "pose-pack:" + std::to_string(record) + ":" + animation + ":" + std::to_string(frame);
}

} // namespace

std::optional<ManifestJson> posePackPatch(const PosePackEntry& record) {
    if (record.manifest.is_string()) {
        if (json_depth::textTooDeep(record.manifest.get_ref<const std::string&>())) {
            return std::nullopt;
        }
        // With exceptions turned off, bad JSON comes back as a discarded value instead of
        // throwing.
        ManifestJson parsed =
            ManifestJson::parse(record.manifest.get<std::string>(), nullptr, false);
        if (parsed.is_discarded()) {
            return std::nullopt;
        }
        return parsed;
    }
    if (json_depth::valueTooDeep(record.manifest)) {
        return std::nullopt;
    }
    return record.manifest;
}

LoadedCharacter mergePosePacks(LoadedCharacter character, const std::vector<PosePackEntry>& packs,
                               PageLogger& log) {
    // This copy is taken before any pack is merged. Testing the live list instead would make an
    // earlier pack's animations count as the character's own and stop a later pack from replacing
    // them.
    const AnimationList own = character.manifest.animations;
    auto urls = std::make_shared<std::map<std::string, std::string>>();
    for (std::size_t r = 0; r < packs.size(); ++r) {
        const PosePackEntry& record = packs[r];
        const auto patch = posePackPatch(record);
        if (!patch || !patch->is_object() || !patch->contains("animations") ||
            !patch->at("animations").is_object()) {
            continue;
        }
        for (const auto& [name, value] : patch->at("animations").items()) {
            if (own.has(name)) {
                continue;
            }
            auto entry = parseAnimationEntry(name, value, character.manifest.id, log);
            if (!entry) {
                continue;
            }
            for (std::size_t i = 0; i < entry->frames.size(); ++i) {
                const std::string key = patchKey(r, name, i);
                // The original frame path must be read here, before the key overwrites it below.
                const std::filesystem::path file =
                    std::filesystem::path(record.directory) / lastSegment(entry->frames[i]);
                (*urls)[key] = userFileUrl(file, record.modified);
                entry->frames[i] = key;
            }
            character.manifest.animations.set(name, std::move(*entry));
        }
    }
    if (!urls->empty()) {
        FrameResolver base = character.resolver;
        // The map is held by shared pointer because the resolver outlives this call.
        character.resolver = [urls, base](std::string_view path) -> std::string {
            const auto it = urls->find(std::string(path));
            if (it != urls->end()) {
                return it->second;
            }
            return base ? base(path) : std::string();
        };
    }
    return character;
}

} // namespace tiko::ui
