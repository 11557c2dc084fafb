/*
 * Scales a picture down by averaging blocks of source pixels. One scale comes from the tighter
 * side, and the edges of a target pixel's block come from integer division, so neighbouring blocks
 * meet without gaps or overlap.
 */
#include "ui/settings/sheets/preview_scaling.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tiko::ui::sheets {

RgbaImage shrinkToFit(const RgbaImage& image, int side) {
    if (side <= 0 || (image.width <= side && image.height <= side)) {
        return image;
    }
    // A 512 × 600 picture and a side of 128 give min(0.25, 0.2133), so the result is 109 × 128.
    const double scale = std::min(double(side) / image.width, double(side) / image.height);
    // A very thin picture keeps at least one pixel: 1000 × 2 at side 100 would round to a height
    // of 0.
    const int width = std::max(1, int(std::lround(image.width * scale)));
    const int height = std::max(1, int(std::lround(image.height * scale)));
    RgbaImage out = RgbaImage::transparent(width, height);
    for (int ty = 0; ty < height; ++ty) {
        const int y0 = int(std::int64_t(ty) * image.height / height);
        const int y1 = std::max(y0 + 1, int(std::int64_t(ty + 1) * image.height / height));
        for (int tx = 0; tx < width; ++tx) {
            const int x0 = int(std::int64_t(tx) * image.width / width);
            const int x1 = std::max(x0 + 1, int(std::int64_t(tx + 1) * image.width / width));
            // Colour sums weighted by alpha, and the alpha sum.
            std::array<std::uint64_t, 4> sum{};
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* p = image.at(x0, y);
                for (int x = x0; x < x1; ++x, p += 4) {
                    sum[0] += std::uint64_t(p[0]) * p[3];
                    sum[1] += std::uint64_t(p[1]) * p[3];
                    sum[2] += std::uint64_t(p[2]) * p[3];
                    sum[3] += p[3];
                }
            }
            std::uint8_t* q = out.at(tx, ty);
            // A fully transparent block keeps the zeroes it started with, which also avoids
            // dividing by zero.
            if (sum[3] != 0) {
                for (int c = 0; c < 3; ++c) {
                    // Adding half the divisor rounds to the nearest value instead of down.
                    q[c] = std::uint8_t((sum[std::size_t(c)] + sum[3] / 2) / sum[3]);
                }
                const std::uint64_t count = std::uint64_t(x1 - x0) * std::uint64_t(y1 - y0);
                q[3] = std::uint8_t((sum[3] + count / 2) / count);
            }
        }
    }
    return out;
}

} // namespace tiko::ui::sheets
