/*
 * Draws a rectangle of the sheet into a cell, one scan line at a time. The source width alone
 * decides between a plain copy and horizontal resampling, so one call treats all its lines alike.
 * Pixels are overwritten, not blended, and the source rectangle has to lie inside the sheet
 * because only destination lines are range-checked here.
 */
#include "ui/settings/sheets/cell_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tiko::ui::sheets {
namespace {

// One destination pixel from the source span [from, to) of a scan line, averaged by coverage
// with premultiplied colours so that transparent pixels do not darken the edges.
void averageSpan(const std::uint8_t* line, double from, double to, std::uint8_t* out) {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 0;
    double weightSum = 0;
    for (int x = int(std::floor(from)); double(x) < to; ++x) {
        const double weight = std::min(to, double(x + 1)) - std::max(from, double(x));
        if (weight <= 0) {
            continue;
        }
        const std::uint8_t* px = line + std::size_t(x) * 4;
        // Colours are weighted by coverage times alpha, but alpha by coverage alone: an opaque red
        // pixel next to a transparent one averages to full red at alpha 128, not to dark red.
        const double alpha = px[3] * weight;
        r += px[0] * alpha;
        g += px[1] * alpha;
        b += px[2] * alpha;
        a += alpha;
        weightSum += weight;
    }
    // A fully transparent span has no colour weight to divide by.
    if (a <= 0 || weightSum <= 0) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    out[0] = std::uint8_t(std::lround(r / a));
    out[1] = std::uint8_t(std::lround(g / a));
    out[2] = std::uint8_t(std::lround(b / a));
    out[3] = std::uint8_t(std::lround(a / weightSum));
}

} // namespace

void placeInCell(const RgbaImage& sheet, const SourceRect& source, RgbaImage& cell,
                 int destinationTop) {
    const int sourceWidth = source.right - source.left;
    const bool squeeze = sourceWidth > cell.width;
    const int left = squeeze ? 0 : int(std::lround((cell.width - sourceWidth) / 2.0));
    // Source pixels per cell pixel: 12 squeezed into 8 gives 1.5, so cell pixel 0 takes source
    // pixel 0 whole and half of pixel 1.
    const double step = double(sourceWidth) / cell.width;
    for (int sy = source.top; sy < source.bottom; ++sy) {
        const int dy = destinationTop + (sy - source.top);
        if (dy < 0 || dy >= cell.height) {
            continue;
        }
        const std::uint8_t* line = sheet.at(source.left, sy);
        if (!squeeze) {
            std::memcpy(cell.at(left, dy), line, std::size_t(sourceWidth) * 4);
            continue;
        }
        for (int dx = 0; dx < cell.width; ++dx) {
            averageSpan(line, dx * step, (dx + 1) * step, cell.at(dx, dy));
        }
    }
}

} // namespace tiko::ui::sheets
