#pragma once

#include "base/clock.h"
#include "ui/companion/animation/packed_clip.h"
#include "ui/companion/animation/sprite_frame.h"
#include "ui/shared/characters/frame_reader.h"
#include "ui/shared/logger/page_logger.h"

#include <QImage>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tiko::ui {

// Decoded frames by URL. Every frame of a clip set is decoded once, before the set is used,
// straight to the size it is drawn at (render size × device pixel ratio) and trimmed to its
// visible pixels (see SpriteFrame), so a frame that cannot be read is known before it could be
// shown.
//
// Frames are then held by clip ("group"): the clips a character is seldom without (idle, walk)
// stay drawable; the others are kept packed together (PackedClip), losslessly and several times
// smaller, and made drawable again when a frame of theirs comes on screen (`show`), which costs
// a small fraction of a millisecond and never a picture decode. A clip that has left the screen
// stays drawable for `lingerMs` and while the drawable frames of such clips fit `budgetBytes`.
struct FrameCachePolicy {
    std::int64_t lingerMs = 20'000;
    // Drawable frames of clips off screen, beyond the warm ones; 0: twelve whole frames at the
    // decode size.
    std::size_t budgetBytes = 0;
};

class FrameCache {
public:
    FrameCache(FrameReader& reader, PageLogSink& sink, QSize decodeSize = {},
               const MonotonicClock* clock = nullptr, FrameCachePolicy policy = {});

    // Loads the distinct URLs and gives the ones that failed.
    std::vector<std::string> preload(const std::vector<std::string>& urls);
    // The cached frame, decoded first if needed; nullptr when it cannot be read.
    const SpriteFrame* load(const std::string& url);
    // Whether the frame was loaded, drawable or packed.
    bool has(const std::string& url) const { return frames_.count(url) != 0; }
    // The drawable frame, or nullptr when it is packed or unknown.
    const SpriteFrame* get(const std::string& url) const;
    void clear();
    QSize decodeSize() const { return decodeSize_; }

    // Frames that play together. A warm group stays drawable; the others are packed until one
    // of their frames is shown.
    void group(const std::vector<std::string>& urls, bool warm);
    // The frames on screen now (empty strings are skipped): their groups become drawable and
    // stay so while shown; groups that left the screen start to linger.
    void show(const std::vector<std::string>& urls);

    std::size_t drawableBytes() const;
    std::size_t packedBytes() const;
    bool drawable(const std::string& url) const { return get(url) != nullptr; }

private:
    struct Entry {
        std::optional<SpriteFrame> drawable;
        int group = -1; // the group that packs it
    };
    struct Group {
        std::vector<std::string> urls;
        std::vector<std::string> owned; // the frames it packs, in `packed` order
        PackedClip packed;
        bool warm = false;
        bool shown = false;
        bool lingering = false; // drawable, off screen, not packed yet
        std::int64_t leftAtMs = 0;
    };

    std::int64_t nowMs() const { return clock_ ? clock_->elapsedMs() : 0; }
    int idOf(const Group& g) const { return int(&g - groups_.data()); }
    void makeDrawable(Group& g);
    void pack(Group& g);
    void unpackInto(Group& g);
    bool onScreen(const std::string& url) const;
    void startLingering(Group& g, std::int64_t now);
    std::size_t groupDrawableBytes(const Group& g) const;
    void trim();

    FrameReader& reader_;
    PageLogger log_;
    QSize decodeSize_;
    const MonotonicClock* clock_;
    FrameCachePolicy policy_;
    std::map<std::string, Entry> frames_;
    std::vector<Group> groups_;
    // What the last `show` put on screen, so that the frames of a clip going on cost nothing.
    std::vector<std::string> shownUrls_;
    std::size_t lingering_ = 0;
};

} // namespace tiko::ui
