/*
 * Judges whether a cell holds enough opaque pixels to count as drawn, and finds the box around its
 * solid pixels by growing a one-pixel box through the same union that callers can use.
 */
#include "ui/settings/sheets/cell_content.h"

#include "ui/settings/sheets/slicing_constants.h"

#include <algorithm>

namespace tiko::ui::sheets {

bool isBlank(const RgbaImage& image) {
    std::size_t opaque = 0;
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
        opaque += isOpaque(image.pixels[i]) ? 1 : 0;
    }
    // The comparison is strict, so an image without pixels (0 < 0) does not count as blank.
    return double(opaque) < kMinContentShare * double(image.pixelCount());
}

std::optional<ContentBounds> contentBox(const RgbaImage& image) {
    std::optional<ContentBounds> box;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.alpha(x, y) < kBoxAlphaAtLeast) {
                continue;
            }
            // The pixel at (3, 5) becomes {3, 5, 4, 6}, so right minus left is the width.
            const ContentBounds px{x, y, x + 1, y + 1};
            box = box ? unite(*box, px) : px;
        }
    }
    return box;
}

ContentBounds unite(const ContentBounds& a, const ContentBounds& b) {
    return ContentBounds{std::min(a.left, b.left), std::min(a.top, b.top),
                         std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

} // namespace tiko::ui::sheets
