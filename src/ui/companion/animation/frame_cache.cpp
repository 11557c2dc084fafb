/*
 * Decodes frames and moves their pixels between a drawable and a packed form, clip by clip.
 * Loading fills the map, grouping gives each known frame one packing group, and showing unpacks
 * the clips that come on screen and lets those that leave linger until a trim packs them. Several
 * clips may show a frame that one of them packs, so the code compares the group stored in the
 * entry with the clip at hand. The lingering count must match the flags on the groups, because
 * showing and trimming use a count of zero to skip work.
 */
#include "ui/companion/animation/frame_cache.h"

#include <algorithm>
#include <set>

namespace tiko::ui {
namespace {

constexpr std::size_t kBudgetWholeFrames = 12;

// Four bytes per pixel: without a usable decode size this gives 12 × 256 × 256 × 4 = 3,145,728
// bytes.
std::size_t defaultBudget(QSize decodeSize) {
    const QSize whole =
        decodeSize.isValid() && !decodeSize.isEmpty() ? decodeSize : QSize(256, 256);
    return kBudgetWholeFrames * std::size_t(whole.width()) * std::size_t(whole.height()) * 4;
}

} // namespace

FrameCache::FrameCache(FrameReader& reader, PageLogSink& sink, QSize decodeSize,
                       const MonotonicClock* clock, FrameCachePolicy policy)
    : reader_(reader)
    , log_("ANIM", sink)
    , decodeSize_(decodeSize)
    , clock_(clock)
    , policy_(policy) {
    if (policy_.budgetBytes == 0) {
        policy_.budgetBytes = defaultBudget(decodeSize_);
    }
}

const SpriteFrame* FrameCache::load(const std::string& url) {
    if (auto it = frames_.find(url); it != frames_.end()) {
        // A clip is one stream, so asking for one packed frame unpacks its whole group. The group
        // then lingers, which lets a later trim pack it again.
        if (!it->second.drawable && it->second.group >= 0) {
            Group& owner = groups_[std::size_t(it->second.group)];
            unpackInto(owner);
            startLingering(owner, nowMs());
        }
        return it->second.drawable ? &*it->second.drawable : nullptr;
    }
    // Failures are not remembered: a URL that could not be read is read again on the next call.
    auto image = reader_.read(url, decodeSize_);
    if (!image.ok()) {
        log_.warn("Frame failed to load: " + url, image.error());
        return nullptr;
    }
    Entry& e = frames_[url];
    e.drawable = trimmedFrame(image.value());
    return &*e.drawable;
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
    const auto it = frames_.find(url);
    return it == frames_.end() || !it->second.drawable ? nullptr : &*it->second.drawable;
}

// Entries hold indices into the groups, and groups look up their URLs with at(), so both must be
// emptied together. Pointers handed out earlier become invalid.
void FrameCache::clear() {
    frames_.clear();
    groups_.clear();
    shownUrls_.clear();
    lingering_ = 0;
}

void FrameCache::group(const std::vector<std::string>& urls, bool warm) {
    // The frames on screen may belong to the group: the next `show` looks again.
    shownUrls_.clear();
    // Unknown URLs are dropped here because later lookups of a group's URLs use at(), which throws
    // on a missing key.
    std::vector<std::string> known;
    for (const std::string& u : urls) {
        if (frames_.count(u)) {
            known.push_back(u);
        }
    }
    // The same character prepared again (a partner comes back) finds its clips grouped already.
    for (Group& g : groups_) {
        if (g.urls == known && g.warm == warm) {
            if (warm) {
                makeDrawable(g);
            } else if (!g.shown) {
                // Preloading the same character again may have unpacked this group through load,
                // so it is packed again here.
                pack(g);
            }
            return;
        }
    }
    const int id = int(groups_.size());
    Group added;
    added.warm = warm;
    added.urls = known;
    std::vector<int> donors;
    for (const std::string& u : known) {
        Entry& e = frames_.at(u);
        // A frame two clips share is packed by the first; a warm clip takes it over.
        if (e.group >= 0 && !(warm && !groups_[std::size_t(e.group)].warm)) {
            continue;
        }
        // The frame must be unpacked before its group changes, since unpackInto restores a frame
        // only while its entry still names that group.
        if (e.group >= 0) {
            unpackInto(groups_[std::size_t(e.group)]);
            donors.push_back(e.group);
        }
        e.group = id;
    }
    // Growing the vector may move the groups, so references are taken afterwards and entries store
    // indices. idOf works by address and is valid only for a group inside the vector.
    groups_.push_back(std::move(added));
    Group& g = groups_.back();
    if (g.warm) {
        makeDrawable(g);
    } else {
        pack(g);
    }
    // Clips that gave a frame away drop what they unpacked for it.
    for (const int donor : donors) {
        if (Group& other = groups_[std::size_t(donor)]; !other.shown && !other.lingering) {
            pack(other);
        }
    }
}

// A clip off screen that has drawable frames keeps them for the linger time from `now`.
void FrameCache::startLingering(Group& g, std::int64_t now) {
    // A group already lingering keeps its first leaving time, so loading one of its frames again
    // does not extend its stay.
    if (g.warm || g.shown || g.lingering) {
        return;
    }
    g.leftAtMs = now;
    g.lingering = true;
    ++lingering_;
}

// Works in two steps: the frames the group packs come from its own stream, then borrowed ones from
// the groups that pack them. Those owners start to linger unless they are warm or shown, so what
// was unpacked for this clip can be dropped later.
void FrameCache::makeDrawable(Group& g) {
    const int id = idOf(g);
    unpackInto(g);
    // Frames it shows that another clip packs.
    for (const std::string& u : g.urls) {
        Entry& e = frames_.at(u);
        if (!e.drawable && e.group >= 0 && e.group != id) {
            Group& owner = groups_[std::size_t(e.group)];
            unpackInto(owner);
            startLingering(owner, nowMs());
        }
    }
}

void FrameCache::unpackInto(Group& g) {
    const int id = idOf(g);
    bool missing = false;
    for (const std::string& u : g.owned) {
        const Entry& e = frames_.at(u);
        // The packed list may still name a frame that a warm clip has taken over, hence the group
        // test. When nothing is missing, the stream is not touched.
        missing = missing || (e.group == id && !e.drawable);
    }
    if (!missing) {
        return;
    }
    std::vector<SpriteFrame> unpacked = g.packed.unpack();
    // A stream that cannot be read gives an empty list. The frames then stay without pixels, and
    // load returns nullptr for them.
    if (unpacked.size() != g.owned.size()) {
        log_.error("Frames could not be unpacked: " + (g.urls.empty() ? "" : g.urls.front()));
        return;
    }
    for (std::size_t i = 0; i < g.owned.size(); ++i) {
        Entry& e = frames_.at(g.owned[i]);
        // The list and the stream share one order, so index i names the same frame in both. Frames
        // still drawable are left alone, which keeps pointers to them valid.
        if (e.group == id && !e.drawable) {
            e.drawable = std::move(unpacked[i]);
        }
    }
}

void FrameCache::pack(Group& g) {
    if (g.lingering) {
        g.lingering = false;
        --lingering_;
    }
    const int id = idOf(g);
    // The stream is built on the first packing and kept, so later calls just drop the drawable
    // copies. A group whose frames are all packed by others gets no stream.
    if (g.packed.empty()) {
        std::vector<const SpriteFrame*> pixels;
        for (const std::string& u : g.urls) {
            const Entry& e = frames_.at(u);
            if (e.group == id && e.drawable) {
                g.owned.push_back(u);
                pixels.push_back(&*e.drawable);
            }
        }
        if (pixels.empty()) {
            return;
        }
        g.packed = PackedClip(pixels);
    }
    for (const std::string& u : g.owned) {
        Entry& e = frames_.at(u);
        if (e.group == id && !onScreen(u)) {
            e.drawable.reset();
        }
    }
}

// A frame another clip on screen shows stays, whichever clip packs it.
bool FrameCache::onScreen(const std::string& url) const {
    for (const Group& g : groups_) {
        if (g.shown && std::find(g.urls.begin(), g.urls.end(), url) != g.urls.end()) {
            return true;
        }
    }
    return false;
}

void FrameCache::show(const std::vector<std::string>& urls) {
    // With the same frames on screen the work is skipped, but not while a group lingers: trim runs
    // from here alone, so these calls are what let the linger time run out.
    if (urls == shownUrls_ && lingering_ == 0) {
        return;
    }
    shownUrls_ = urls;
    const auto groupOf = [this](const std::string& u) {
        const auto it = frames_.find(u);
        return it == frames_.end() ? -1 : it->second.group;
    };
    std::vector<int> onScreen;
    for (const std::string& u : urls) {
        if (const int g = groupOf(u); g >= 0) {
            onScreen.push_back(g);
        }
    }
    const std::int64_t now = nowMs();
    std::vector<std::size_t> left;
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        Group& g = groups_[i];
        const bool shown = std::find(onScreen.begin(), onScreen.end(), int(i)) != onScreen.end();
        if (shown && !g.shown) {
            makeDrawable(g);
            if (g.lingering) {
                g.lingering = false;
                --lingering_;
            }
        }
        // The old flag is read before it is overwritten, as the change from shown to not shown is
        // what starts the linger time.
        const bool wasShown = g.shown;
        g.shown = shown;
        if (wasShown && !shown) {
            startLingering(g, now);
            left.push_back(i);
        }
    }
    // What clips that left kept of others' frames goes with those others, in their time.
    for (const std::size_t i : left) {
        for (const std::string& u : groups_[i].urls) {
            const Entry& e = frames_.at(u);
            if (e.group >= 0 && e.group != int(i) && e.drawable) {
                startLingering(groups_[std::size_t(e.group)], now);
            }
        }
    }
    trim();
}

std::size_t FrameCache::groupDrawableBytes(const Group& g) const {
    const int id = idOf(g);
    std::size_t bytes = 0;
    // Counts just the frames this group packs, so a frame shared by two lingering clips is not
    // charged twice.
    for (const std::string& u : g.urls) {
        const Entry& e = frames_.at(u);
        if (e.group == id && e.drawable) {
            bytes += std::size_t(e.drawable->image.sizeInBytes());
        }
    }
    return bytes;
}

void FrameCache::trim() {
    if (lingering_ == 0) {
        return;
    }
    const std::int64_t now = nowMs();
    std::vector<Group*> lingering;
    for (Group& g : groups_) {
        if (!g.lingering) {
            continue;
        }
        // With 20,000 ms, a clip that left at 5,000 is packed by the first trim at 25,000 or
        // later. Without a clock the time stays 0, so with that setting the budget alone decides.
        if (now - g.leftAtMs >= policy_.lingerMs) {
            pack(g);
        } else {
            lingering.push_back(&g);
        }
    }
    // Over the budget the clips that left the screen longest ago go first.
    std::sort(lingering.begin(), lingering.end(),
              [](const Group* a, const Group* b) { return a->leftAtMs > b->leftAtMs; });
    // Packed clips stay in the sum, so once the budget is passed all older clips go too. With a
    // budget of 3 MB and clips of 2, 1.5 and 0.5 MB from newest to oldest, the first stays and
    // both others are packed.
    std::size_t bytes = 0;
    for (Group* g : lingering) {
        bytes += groupDrawableBytes(*g);
        if (bytes > policy_.budgetBytes) {
            pack(*g);
        }
    }
}

std::size_t FrameCache::drawableBytes() const {
    std::size_t bytes = 0;
    for (const auto& [url, e] : frames_) {
        if (e.drawable) {
            bytes += std::size_t(e.drawable->image.sizeInBytes());
        }
    }
    return bytes;
}

// Warm groups are never packed and add nothing here.
std::size_t FrameCache::packedBytes() const {
    std::size_t bytes = 0;
    for (const Group& g : groups_) {
        bytes += g.packed.packedBytes();
    }
    return bytes;
}

} // namespace tiko::ui
