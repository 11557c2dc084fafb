/*
 * Keeps decoded, trimmed frames in a map keyed by URL. preload() passes each distinct URL to
 * load(), which reads on a miss and stores the result, while get() only looks up.
 */
#include "ui/companion/animation/frame_cache.h"

#include <set>

namespace tiko::ui {

FrameCache::FrameCache(FrameReader& reader, PageLogSink& sink, QSize decodeSize)
    : reader_(reader)
    , log_("ANIM", sink)
    , decodeSize_(decodeSize) {}

const SpriteFrame* FrameCache::load(const std::string& url) {
    if (auto it = images_.find(url); it != images_.end()) {
        return &it->second;
    }
    auto image = reader_.read(url, decodeSize_);
    if (!image.ok()) {
        // The failure is not stored, so a later load() of the same URL reads it again.
        log_.warn("Frame failed to load: " + url, image.error());
        return nullptr;
    }
    // Inserting into a std::map does not move its other entries, so the pointer stays valid until
    // clear() or the end of the cache.
    return &(images_[url] = trimmedFrame(image.value()));
}

std::vector<std::string> FrameCache::preload(const std::vector<std::string>& urls) {
    std::vector<std::string> distinct;
    std::set<std::string> seen;
    for (const std::string& u : urls) {
        if (seen.insert(u).second) {
            distinct.push_back(u);
        }
    }
    std::vector<std::string> failed;
    for (const std::string& u : distinct) {
        if (!load(u)) {
            failed.push_back(u);
        }
    }
    if (!failed.empty()) {
        nlohmann::json first = nlohmann::json::array();
        for (std::size_t i = 0; i < failed.size() && i < 5; ++i) {
            first.push_back(failed[i]);
        }
        log_.warn(std::to_string(failed.size()) + " of " + std::to_string(distinct.size()) +
                      " frames failed to load",
                  first);
    }
    return failed;
}

const SpriteFrame* FrameCache::get(const std::string& url) const {
    const auto it = images_.find(url);
    return it == images_.end() ? nullptr : &it->second;
}

} // namespace tiko::ui
