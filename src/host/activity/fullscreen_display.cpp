/*
 * Works out which display, if any, a window covers. An exact match of rectangles is tried first;
 * the largest overlap serves only windows in the full-screen state.
 */
#include "fullscreen_display.h"

#include <algorithm>
#include <cstdint>

namespace tiko::activity {
namespace {

// Edges are added in 64 bits because position plus width may not fit an int. Rectangles that
// merely touch share no area and give 0.
std::int64_t overlapArea(const DisplayRect& a, const DisplayRect& b) {
    const std::int64_t left = std::max<std::int64_t>(a.x, b.x);
    const std::int64_t top = std::max<std::int64_t>(a.y, b.y);
    const std::int64_t right =
        std::min<std::int64_t>(std::int64_t{a.x} + a.width, std::int64_t{b.x} + b.width);
    const std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t{a.y} + a.height, std::int64_t{b.y} + b.height);
    return right > left && bottom > top ? (right - left) * (bottom - top) : 0;
}

} // namespace

std::optional<DisplayRect> displayFilledBy(const WindowPlacement& window,
                                           const std::vector<DisplayRect>& displays) {
    // A maximized window gets past this test only when it is in the full-screen state as well.
    if (window.fullscreenState || !window.maximized) {
        for (const DisplayRect& display : displays) {
            // The size check keeps an empty display from matching an equally empty frame.
            if (display == window.frame && display.width > 0 && display.height > 0) {
                return display;
            }
        }
    }
    if (!window.fullscreenState) {
        return std::nullopt;
    }
    std::optional<DisplayRect> best;
    std::int64_t bestArea = 0;
    for (const DisplayRect& display : displays) {
        const std::int64_t area = overlapArea(window.frame, display);
        // Being strict, this keeps the earlier display on a tie and none without overlap. A
        // 1920x1080 frame at x=1900 covers 20 columns of a display at 0 and 1900 of one at 1920,
        // so the second wins.
        if (area > bestArea) {
            best = display;
            bestArea = area;
        }
    }
    return best;
}

} // namespace tiko::activity
