/*
 * Builds a character's playable clips in passes: frame paths become URLs, the cache preloads them
 * all in one go, and the clips are then filtered by the URLs that failed. The surviving clips are
 * grouped in the cache and returned, still in manifest order.
 */
#include "ui/companion/animation/clip_preparation.h"

#include "ui/shared/characters/pose_catalogue.h"

#include <set>

namespace tiko::ui {

bool isWarmClip(const std::string& name) {
    return name == "idle" || name == "walk";
}

ClipSet prepareClips(const LoadedCharacter& character, FrameCache& cache, PageLogSink& sink) {
    PageLogger log("ANIM", sink);
    ClipSet clips;
    std::vector<std::string> urls;
    for (const NamedAnimation& a : character.manifest.animations.items()) {
        const std::size_t n = a.entry.frames.size();
        // Checked before any URL is collected, so a pose with the wrong frame count causes no
        // decoding of its own.
        if (isCataloguePose(a.name) && n != std::size_t(kPoseFrameCount)) {
            log.error("Pose animation \"" + a.name + "\" has " + std::to_string(n) +
                      " source frames; expected 4");
            continue;
        }
        AnimationClip clip{a.name, a.entry.fps, a.entry.loop, {}};
        for (const std::string& path : a.entry.frames) {
            clip.frames.push_back(character.resolve(path));
            urls.push_back(clip.frames.back());
        }
        clips.push_back(std::move(clip));
    }
    // A URL used by several clips is decoded once, and its failure counts against each of them.
    const std::vector<std::string> failedList = cache.preload(urls);
    const std::set<std::string> failed(failedList.begin(), failedList.end());
    ClipSet kept;
    for (AnimationClip& clip : clips) {
        std::vector<std::string> loaded;
        for (const std::string& u : clip.frames) {
            if (!failed.count(u)) {
                loaded.push_back(u);
            }
        }
        const std::size_t lost = clip.frames.size() - loaded.size();
        if (loaded.empty()) {
            log.error("Animation \"" + clip.name + "\" has no loadable frames; removing it");
            continue;
        }
        if (lost > 0 && isCataloguePose(clip.name)) {
            log.error("Pose animation \"" + clip.name +
                      "\" lost source frames; removing it to preserve frame order");
            continue;
        }
        // Six frames with two lost play as four in their old order, at an unchanged fps, so the
        // clip gets shorter.
        if (lost > 0) {
            log.warn("Animation \"" + clip.name + "\" lost " + std::to_string(lost) + " frame(s)");
        }
        clip.frames = std::move(loaded);
        kept.push_back(std::move(clip));
    }
    // Grouping may pack a clip's frames at once, so it waits until decoding and filtering are
    // done.
    for (const AnimationClip& c : kept) {
        cache.group(c.frames, isWarmClip(c.name));
    }
    nlohmann::json names = nlohmann::json::array();
    for (const AnimationClip& c : kept) {
        names.push_back(c.name);
    }
    log.info("Prepared " + std::to_string(kept.size()) + " animation(s)", names);
    return kept;
}

} // namespace tiko::ui
