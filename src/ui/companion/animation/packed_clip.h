#pragma once

#include "ui/companion/animation/sprite_frame.h"

#include <QImage>
#include <cstddef>
#include <string>
#include <vector>

namespace tiko::ui {

// The frames of one clip compressed together without loss. Frames of a clip differ in little
// (an arm, the eyes, a prop), and one stream over all of them finds what they share: a pose
// packs to about a sixth of its pixels, and unpacking it all takes a small fraction of a
// millisecond.
class PackedClip {
public:
    PackedClip() = default;
    explicit PackedClip(const std::vector<const SpriteFrame*>& frames);

    bool empty() const { return layouts_.empty(); }
    std::size_t frameCount() const { return layouts_.size(); }
    std::size_t packedBytes() const { return stream_.size(); }
    // The frames as they were packed, in order; empty when the stream cannot be read back.
    std::vector<SpriteFrame> unpack() const;

private:
    struct Layout {
        QImage::Format format = QImage::Format_Invalid;
        QSize size;
        QPoint offset;
        QSize fullSize;
        std::size_t bytes = 0; // 0: nothing visible
    };
    std::vector<Layout> layouts_;
    std::size_t rawBytes_ = 0;
    std::string stream_;
};

} // namespace tiko::ui
