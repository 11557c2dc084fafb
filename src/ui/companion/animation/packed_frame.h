#pragma once

#include "ui/companion/animation/sprite_frame.h"

#include <QByteArray>

namespace tiko::ui {

// A trimmed frame's pixels compressed without loss, with what it takes to draw them again.
// Character frames are flat colours around a transparent outline and pack three to five times
// smaller; unpacking one takes well under a millisecond.
struct PackedFrame {
    QByteArray pixels; // empty: nothing packed
    QImage::Format format = QImage::Format_Invalid;
    QSize size;
    QPoint offset;
    QSize fullSize;

    bool empty() const { return pixels.isEmpty(); }
};

PackedFrame packFrame(const SpriteFrame& frame);
// The frame as it was packed; a frame with nothing visible comes back with a null image.
SpriteFrame unpackFrame(const PackedFrame& packed);

} // namespace tiko::ui
