/*
 * Merges a pose pack's animations into an avatar's manifest and takes them out again, in memory
 * only. Adding, restoring and removing all pass over the base animations, so those entries survive
 * any sequence of calls. Parsing and printing turn the JSON library's exceptions into failed
 * results.
 */
#include "manifest_merge.h"

#include "base/json_depth.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tiko::avatars {
namespace {

constexpr std::array<std::string_view, 12> kBaseAnimations = {
    "idle",      "walk",    "jump", "fall",  "land",  "happy",
    "surprised", "dragged", "wave", "drink", "sleep", "wake"};

const Json* animationsOf(const Json& doc) {
    if (!doc.is_object()) {
        return nullptr;
    }
    const auto it = doc.find("animations");
    return it != doc.end() && it->is_object() ? &*it : nullptr;
}

bool showsFrameFrom(const Json& entry, std::string_view folder) {
    if (!entry.is_object() || !entry.contains("frames") || !entry.at("frames").is_array()) {
        return false;
    }
    return std::any_of(entry.at("frames").begin(), entry.at("frames").end(), [&](const Json& f) {
        if (!f.is_string()) {
            return false;
        }
        std::string_view path = f.get_ref<const std::string&>();
        // One leading slash is ignored, so "/poses/a/1.png" and "poses/a/1.png" both count as
        // frames from "poses/a/".
        if (path.starts_with('/')) {
            path.remove_prefix(1);
        }
        return path.starts_with(folder);
    });
}

} // namespace

bool isBaseAnimation(std::string_view name) {
    return std::find(kBaseAnimations.begin(), kBaseAnimations.end(), name) != kBaseAnimations.end();
}

Result<Json> parseJsonText(std::string_view text) {
    // The depth is tested on the raw text, before a deeply nested tree is built.
    if (json_depth::textTooDeep(text)) {
        return Result<Json>::failure("the document nests deeper than " +
                                     std::to_string(json_depth::kMaxDepth) + " levels");
    }
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        return Result<Json>::failure(e.what());
    }
}

// The manifest must be an object or null, since indexing any other kind by name throws. It gets an
// "animations" object even when the patch brings none.
void addPackAnimations(Json& manifest, const Json& patch) {
    if (animationsOf(manifest) == nullptr) {
        manifest["animations"] = Json::object();
    }
    const Json* added = animationsOf(patch);
    if (added == nullptr) {
        return;
    }
    Json& animations = manifest["animations"];
    for (const auto& [name, entry] : added->items()) {
        if (!isBaseAnimation(name)) {
            animations[name] = entry;
        }
    }
}

bool restorePackAnimations(Json& manifest, const Json& patch) {
    const Json* added = animationsOf(patch);
    if (added == nullptr || !manifest.is_object()) {
        return false;
    }
    if (animationsOf(manifest) == nullptr) {
        manifest["animations"] = Json::object();
    }
    Json& animations = manifest["animations"];
    bool changed = false;
    for (const auto& [name, entry] : added->items()) {
        // Unlike addPackAnimations, a name already there wins, even if its entry differs from the
        // patch.
        if (!isBaseAnimation(name) && !animations.contains(name)) {
            animations[name] = entry;
            changed = true;
        }
    }
    return changed;
}

bool removePackAnimations(Json& manifest, const Json& patch, std::string_view packId) {
    if (animationsOf(manifest) == nullptr) {
        return false;
    }
    Json& animations = manifest["animations"];
    const Json* added = animationsOf(patch);
    // The closing slash keeps pack "a" from claiming the frames of pack "ab".
    const std::string folder = "poses/" + std::string(packId) + "/";
    // Names are collected first and erased after the loop, because erasing would upset the
    // iteration.
    std::vector<std::string> gone;
    for (const auto& [name, entry] : animations.items()) {
        if (isBaseAnimation(name)) {
            continue;
        }
        // An entry changed since the pack wrote it is not matched by name alone; it goes only if
        // it shows a frame from the pack's folder.
        const bool wroteIt = added != nullptr && added->contains(name) && added->at(name) == entry;
        if (wroteIt || showsFrameFrom(entry, folder)) {
            gone.push_back(name);
        }
    }
    for (const auto& name : gone) {
        animations.erase(name);
    }
    return !gone.empty();
}

Result<std::string> printManifest(const Json& manifest) {
    try {
        return manifest.dump(2);
    } catch (const Json::exception& e) {
        return Result<std::string>::failure(e.what());
    }
}

} // namespace tiko::avatars
