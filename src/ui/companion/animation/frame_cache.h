#pragma once

#include "ui/companion/animation/sprite_frame.h"
#include "ui/shared/characters/frame_reader.h"
#include "ui/shared/logger/page_logger.h"

#include <QImage>
#include <QSize>
#include <map>
#include <string>
#include <vector>

namespace tiko::ui {

// Decoded frames by URL. Every frame of a clip set is decoded before the set is used, straight
// to the size it is drawn at (render size × device pixel ratio), so changing frames never waits.
// Each frame is kept trimmed to its visible pixels (see SpriteFrame).
class FrameCache {
public:
    FrameCache(FrameReader& reader, PageLogSink& sink, QSize decodeSize = {});

    // Loads the distinct URLs and gives the ones that failed.
    std::vector<std::string> preload(const std::vector<std::string>& urls);
    // The cached frame, decoded first if needed; nullptr when it cannot be read.
    const SpriteFrame* load(const std::string& url);
    bool has(const std::string& url) const { return images_.count(url) != 0; }
    const SpriteFrame* get(const std::string& url) const;
    void clear() { images_.clear(); }
    QSize decodeSize() const { return decodeSize_; }

private:
    FrameReader& reader_;
    PageLogger log_;
    QSize decodeSize_;
    std::map<std::string, SpriteFrame> images_;
};

} // namespace tiko::ui
