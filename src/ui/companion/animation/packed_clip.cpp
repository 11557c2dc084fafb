/*
 * Joins the pixels of a clip's frames end to end, compresses them as one zstd stream, and cuts the
 * result back into images by walking the stored layouts in the same order. The raw size also tells
 * how to read the stream: above zero it is compressed data of that unpacked size, at zero it holds
 * plain pixels or nothing.
 */
#include "ui/companion/animation/packed_clip.h"

#include <cstring>
#include <zstd.h>

namespace tiko::ui {
namespace {

// Fast enough to pack a whole character while it is prepared, and as small as level 6 of the
// usual deflate.
constexpr int kCompressionLevel = 3;

} // namespace

PackedClip::PackedClip(const std::vector<const SpriteFrame*>& frames) {
    std::string raw;
    for (const SpriteFrame* f : frames) {
        Layout layout;
        layout.offset = f->offset;
        layout.fullSize = f->fullSize;
        // A frame without an image still gets a layout, with zero bytes, so positions after
        // unpacking match those passed in.
        if (!f->image.isNull()) {
            layout.format = f->image.format();
            layout.size = f->image.size();
            layout.bytes = std::size_t(f->image.sizeInBytes());
            raw.append(reinterpret_cast<const char*>(f->image.constBits()), layout.bytes);
        }
        layouts_.push_back(layout);
    }
    rawBytes_ = raw.size();
    if (raw.empty()) {
        return;
    }
    // zstd needs at most this bound for the input, so the output cannot run out of room; the
    // excess is cut off afterwards.
    stream_.resize(ZSTD_compressBound(raw.size()));
    const std::size_t packed =
        ZSTD_compress(stream_.data(), stream_.size(), raw.data(), raw.size(), kCompressionLevel);
    if (ZSTD_isError(packed)) {
        // Kept as it is rather than lost: still a whole clip, only larger.
        stream_ = raw;
        rawBytes_ = 0;
        return;
    }
    stream_.resize(packed);
    stream_.shrink_to_fit();
}

std::vector<SpriteFrame> PackedClip::unpack() const {
    std::string stored;
    const std::string* raw = &stream_;
    if (rawBytes_ > 0) {
        stored.resize(rawBytes_);
        const std::size_t size =
            ZSTD_decompress(stored.data(), stored.size(), stream_.data(), stream_.size());
        // Any mismatch gives an empty list instead of part of a clip, which callers can detect by
        // comparing counts.
        if (ZSTD_isError(size) || size != rawBytes_) {
            return {};
        }
        raw = &stored;
    }
    std::vector<SpriteFrame> frames;
    std::size_t at = 0;
    for (const Layout& layout : layouts_) {
        SpriteFrame frame{QImage(), layout.offset, layout.fullSize};
        if (layout.bytes > 0) {
            QImage image(layout.size, layout.format);
            // The new image must take exactly the stored bytes, and the buffer must still hold
            // that many, or the copy would run past an end.
            if (image.isNull() || std::size_t(image.sizeInBytes()) != layout.bytes ||
                at + layout.bytes > raw->size()) {
                return {};
            }
            std::memcpy(image.bits(), raw->data() + at, layout.bytes);
            at += layout.bytes;
            frame.image = std::move(image);
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

} // namespace tiko::ui
