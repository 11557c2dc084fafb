#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

namespace tiko::ui {

// A decoded frame held as the part of it that has visible pixels: `image` is the piece of the
// whole frame (`fullSize`) whose top-left corner sits at `offset`; everything outside it is
// fully transparent. Character frames are mostly empty space around the figure, so the piece
// holds well under half of the frame's pixels.
struct SpriteFrame {
    QImage image;
    QPoint offset;
    QSize fullSize;
};

// Cuts a frame down to its visible pixels plus a transparent margin, so that smooth scaling at
// the cut edges blends with the same transparent neighbours as in the whole frame. A frame with
// nothing visible keeps a null image. Images without an alpha channel are kept whole.
SpriteFrame trimmedFrame(const QImage& frame);

} // namespace tiko::ui
