#include "ui/companion/animation/packed_frame.h"

#include <cstring>

namespace tiko::ui {
namespace {

// Fast over small: the packing runs once per frame when a character is prepared.
constexpr int kCompressionLevel = 1;

} // namespace

PackedFrame packFrame(const SpriteFrame& frame) {
    PackedFrame packed;
    packed.offset = frame.offset;
    packed.fullSize = frame.fullSize;
    if (frame.image.isNull()) {
        return packed;
    }
    packed.format = frame.image.format();
    packed.size = frame.image.size();
    const QByteArray raw = QByteArray::fromRawData(
        reinterpret_cast<const char*>(frame.image.constBits()), frame.image.sizeInBytes());
    packed.pixels = qCompress(raw, kCompressionLevel);
    // qCompress leaves room for the worst case, about the size of the raw pixels.
    packed.pixels.squeeze();
    return packed;
}

SpriteFrame unpackFrame(const PackedFrame& packed) {
    SpriteFrame frame{QImage(), packed.offset, packed.fullSize};
    if (packed.empty()) {
        return frame;
    }
    const QByteArray raw = qUncompress(packed.pixels);
    QImage image(packed.size, packed.format);
    if (image.isNull() || raw.size() != image.sizeInBytes()) {
        return frame;
    }
    std::memcpy(image.bits(), raw.constData(), std::size_t(raw.size()));
    frame.image = std::move(image);
    return frame;
}

} // namespace tiko::ui
