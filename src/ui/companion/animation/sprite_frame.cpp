/*
 * Scans a frame's alpha row by row for the box around its visible pixels and copies that box out
 * with a margin. The whole size is recorded in each result, so the piece can be placed again.
 */
#include "ui/companion/animation/sprite_frame.h"

#include <QRect>
#include <algorithm>

namespace tiko::ui {
namespace {

// Two pixels: bilinear sampling reads one neighbour on each side.
constexpr int kMargin = 2;

} // namespace

SpriteFrame trimmedFrame(const QImage& frame) {
    SpriteFrame out{frame, QPoint(0, 0), frame.size()};
    if (frame.isNull() || !frame.hasAlphaChannel()) {
        return out;
    }
    // Rows of these two formats can be read as QRgb. A converted image serves only the scan; the
    // cut comes from the original frame.
    const QImage argb = frame.format() == QImage::Format_ARGB32_Premultiplied ||
                                frame.format() == QImage::Format_ARGB32
                            ? frame
                            : frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The edges start inverted, so the first visible pixel sets all four, and right stays -1 when
    // there is none.
    int left = argb.width();
    int right = -1;
    int top = argb.height();
    int bottom = -1;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        int first = -1;
        int last = -1;
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                if (first < 0) {
                    first = x;
                }
                last = x;
            }
        }
        if (first >= 0) {
            left = std::min(left, first);
            right = std::max(right, last);
            top = std::min(top, y);
            bottom = y;
        }
    }
    if (right < 0) {
        return SpriteFrame{QImage(), QPoint(0, 0), frame.size()};
    }
    // Both corners are inclusive. Visible pixels from (1, 10) to (50, 60) grow to (-1, 8) to (52,
    // 62), and the intersection brings the left edge back to 0.
    const QRect visible = QRect(QPoint(left, top), QPoint(right, bottom))
                              .adjusted(-kMargin, -kMargin, kMargin, kMargin)
                              .intersected(frame.rect());
    if (visible == frame.rect()) {
        return out;
    }
    // copy() gives the piece its own pixels, so the whole frame is released.
    return SpriteFrame{frame.copy(visible), visible.topLeft(), frame.size()};
}

} // namespace tiko::ui
