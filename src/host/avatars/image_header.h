#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tiko::avatars {

// The size an image declares in its header.
struct ImageSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Reads the declared size of a PNG, GIF (its logical screen), WebP or JPEG from the first
// bytes of the file, without decoding any pixel. Nothing when the bytes are none of these or
// the header is cut short.
std::optional<ImageSize> readImageSize(std::string_view bytes);

// The limits the pages hold pictures from users to when they decode them: a side of at most
// 4096 pixels and at most 96 MB of decoded pixels.
struct ImageSizeLimits {
    std::uint32_t maxSide = 4096;
    std::uint64_t maxPixelBytes = 96ull * 1024 * 1024;
};

bool fitsImageLimits(ImageSize size, const ImageSizeLimits& limits = {});

} // namespace tiko::avatars
