/*
 * Finds greenish pixels close to full transparency and weakens them in place. A snapshot of the
 * transparent pixels is taken first, and the sweep asks only that snapshot how near the edge is,
 * so the result does not depend on the order in which pixels are changed. The stop check is polled
 * in both sweeps, so a stop during the second can leave the image partly treated.
 */
#include "ui/settings/sheets/halo_removal.h"

#include "ui/settings/sheets/slicing_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tiko::ui::sheets {
namespace {

double clampUnit(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// The transparency as it was before the pass, so that pixels cleared by the pass do not carry
// the edge further into the character.
std::vector<std::uint8_t> clearMask(const RgbaImage& image, const StopCheck& stop) {
    std::vector<std::uint8_t> mask(image.pixelCount());
    std::uint8_t* m = mask.data();
    for (int y = 0; y < image.height; ++y) {
        if (y % kLinesPerPoll == 0) {
            stop.poll();
        }
        const std::uint8_t* px = image.at(0, y);
        for (int x = 0; x < image.width; ++x, px += 4) {
            *m++ = px[3] == 0 ? 1 : 0;
        }
    }
    return mask;
}

// Looks at a square window, diagonals included, clipped to the image. The image border itself does
// not count as transparent.
bool nearClear(const std::vector<std::uint8_t>& mask, const RgbaImage& image, int x, int y) {
    const int x0 = std::max(0, x - kHaloReach);
    const int x1 = std::min(image.width - 1, x + kHaloReach);
    const int y0 = std::max(0, y - kHaloReach);
    const int y1 = std::min(image.height - 1, y + kHaloReach);
    for (int yy = y0; yy <= y1; ++yy) {
        const std::uint8_t* row = mask.data() + std::size_t(yy) * std::size_t(image.width);
        for (int xx = x0; xx <= x1; ++xx) {
            if (row[xx]) {
                return true;
            }
        }
    }
    return false;
}

// Returns true when the pixel changed.
bool neutraliseSpill(std::uint8_t* px) {
    const int m = std::max(px[0], px[2]);
    const int excess = px[1] - m;
    if (excess <= 0) {
        return false;
    }
    // Strength rises from 0 at an excess of 12 to 1 at 40, and is held down in dark pixels, where
    // green must pass 55 and reach 100 for full effect. For (80, 106, 70, 255) the excess is 26,
    // so strength is 0.5: green drops to 80 and alpha to 128.
    const double s1 = clampUnit((excess - 12) / 28.0);
    const double s2 = clampUnit((px[1] - 55) / 45.0);
    const double strength = std::min(s1, s2);
    const long alpha = std::lround(px[3] * (1.0 - strength));
    // An almost invisible pixel is zeroed completely, so no colour stays behind under it.
    if (alpha < 2) {
        px[0] = px[1] = px[2] = px[3] = 0;
    } else {
        px[1] = std::uint8_t(m);
        px[3] = std::uint8_t(alpha);
    }
    return true;
}

} // namespace

int removeHalo(RgbaImage& image, const StopCheck& stop) {
    const std::vector<std::uint8_t> mask = clearMask(image, stop);
    int changed = 0;
    for (int y = 0; y < image.height; ++y) {
        if (y % kLinesPerPoll == 0) {
            stop.poll();
        }
        std::uint8_t* px = image.at(0, y);
        for (int x = 0; x < image.width; ++x, px += 4) {
            // The cheap colour test comes first, so the window search runs only for greenish
            // pixels.
            if (px[3] == 0 || px[1] <= std::max(px[0], px[2])) {
                continue;
            }
            if (nearClear(mask, image, x, y) && neutraliseSpill(px)) {
                ++changed;
            }
        }
    }
    return changed;
}

} // namespace tiko::ui::sheets
