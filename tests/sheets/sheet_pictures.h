/*
 * Builds and reads small RGBA pictures in memory, so a test can paint a sheet from boxes and look
 * at single pixels. A picture starts as one flat colour, boxes then overwrite it without blending,
 * and later boxes cover earlier ones.
 */
#pragma once

#include "ui/settings/sheets/rgba_image.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tiko::test {

using Rgba = std::array<std::uint8_t, 4>;

inline constexpr Rgba kClear{0, 0, 0, 0};
// The same colour as the #00B140 that the photo prompt asks for.
inline constexpr Rgba kGreenScreen{0x00, 0xB1, 0x40, 255};
inline constexpr Rgba kInk{40, 30, 60, 255};

inline ui::sheets::RgbaImage filledPicture(int w, int h, Rgba colour) {
    ui::sheets::RgbaImage image = ui::sheets::RgbaImage::transparent(w, h);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        for (std::size_t c = 0; c < 4; ++c) {
            image.pixels[i + c] = colour[c];
        }
    }
    return image;
}

// Paints [x0, x1) × [y0, y1), clipped to the picture.
inline void fillBox(ui::sheets::RgbaImage& image, int x0, int y0, int x1, int y1, Rgba colour) {
    for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
            std::uint8_t* px = image.at(x, y);
            for (std::size_t c = 0; c < 4; ++c) {
                px[c] = colour[c];
            }
        }
    }
}

// Unlike fillBox this does not clip, so x and y must lie inside the picture.
inline Rgba pixelAt(const ui::sheets::RgbaImage& image, int x, int y) {
    const std::uint8_t* px = image.at(x, y);
    return {px[0], px[1], px[2], px[3]};
}

} // namespace tiko::test
