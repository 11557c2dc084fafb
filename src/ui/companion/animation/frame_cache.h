#pragma once

#include "ui/shared/characters/frame_reader.h"
#include "ui/shared/logger/page_logger.h"

#include <QImage>
#include <QSize>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tiko::ui {

// Decoded frames by URL. Every frame of a clip set is decoded before the set is used, straight
// to the size it is drawn at (render size × device pixel ratio), so changing frames never waits.
class FrameCache {
public:
    FrameCache(FrameReader& reader, PageLogSink& sink, QSize decodeSize = {});

    // Loads the distinct URLs and gives the ones that failed.
    std::vector<std::string> preload(const std::vector<std::string>& urls);
    std::optional<QImage> load(const std::string& url);
    bool has(const std::string& url) const { return images_.count(url) != 0; }
    const QImage* get(const std::string& url) const;
    void clear() { images_.clear(); }
    QSize decodeSize() const { return decodeSize_; }

private:
    FrameReader& reader_;
    PageLogger log_;
    QSize decodeSize_;
    std::map<std::string, QImage> images_;
};

} // namespace tiko::ui
