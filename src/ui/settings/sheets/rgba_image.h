#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tiko::ui::sheets {

// Straight (not premultiplied) RGBA, 8 bits per channel, rows top to bottom without padding.
// Alpha 0 is fully transparent.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    static RgbaImage transparent(int w, int h) {
        return RgbaImage{w, h, std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h) * 4, 0)};
    }
    std::size_t pixelCount() const { return std::size_t(width) * std::size_t(height); }
    std::size_t offset(int x, int y) const {
        return (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    }
    std::uint8_t* at(int x, int y) { return pixels.data() + offset(x, y); }
    const std::uint8_t* at(int x, int y) const { return pixels.data() + offset(x, y); }
    std::uint8_t alpha(int x, int y) const { return pixels[offset(x, y) + 3]; }
};

} // namespace tiko::ui::sheets
