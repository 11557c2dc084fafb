/*
 * Finds the pixel size an image declares by trying one reader per format until one recognises its
 * signature. Each reader checks the length before it touches fixed offsets, because the byte
 * helpers do no bounds checks of their own. The size found can then be held against limits before
 * anything is decoded.
 */
#include "image_header.h"

namespace tiko::avatars {
namespace {

std::uint32_t byteAt(std::string_view b, std::size_t i) {
    // Without the cast a byte such as 0x89 could be a negative char and would fill the upper bits
    // with ones.
    return static_cast<unsigned char>(b[i]);
}

std::uint32_t bigEndian16(std::string_view b, std::size_t i) {
    return byteAt(b, i) << 8 | byteAt(b, i + 1);
}

std::uint32_t bigEndian32(std::string_view b, std::size_t i) {
    return bigEndian16(b, i) << 16 | bigEndian16(b, i + 2);
}

std::uint32_t littleEndian(std::string_view b, std::size_t i, int count) {
    std::uint32_t v = 0;
    // Starts at the last byte, the most significant one: 0x40 0x01 becomes 0x0140, which is 320.
    for (int k = count - 1; k >= 0; --k) {
        v = v << 8 | byteAt(b, i + static_cast<std::size_t>(k));
    }
    return v;
}

std::optional<ImageSize> pngSize(std::string_view b) {
    // Signature, then the IHDR chunk's length and type, then width and height.
    if (b.size() < 24 || b.substr(0, 8) != "\x89PNG\r\n\x1a\n" || b.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    return ImageSize{bigEndian32(b, 16), bigEndian32(b, 20)};
}

std::optional<ImageSize> gifSize(std::string_view b) {
    if (b.size() < 10 || (b.substr(0, 6) != "GIF87a" && b.substr(0, 6) != "GIF89a")) {
        return std::nullopt;
    }
    return ImageSize{littleEndian(b, 6, 2), littleEndian(b, 8, 2)};
}

std::optional<ImageSize> webpSize(std::string_view b) {
    if (b.size() < 30 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WEBP") {
        return std::nullopt;
    }
    const std::string_view chunk = b.substr(12, 4);
    if (chunk == "VP8X") {
        // The extended header stores each side as 24 bits, less one, so 639 stands for 640.
        return ImageSize{littleEndian(b, 24, 3) + 1, littleEndian(b, 27, 3) + 1};
    }
    if (chunk == "VP8L" && byteAt(b, 20) == 0x2F) {
        const std::uint32_t bits = littleEndian(b, 21, 4);
        // Lossless files pack both sides, each less one, into 14 bits apiece, with the width
        // lowest.
        return ImageSize{(bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1};
    }
    if (chunk == "VP8 ") {
        // The two top bits of each field hold a scaling hint, not size, and are masked off.
        return ImageSize{littleEndian(b, 26, 2) & 0x3FFF, littleEndian(b, 28, 2) & 0x3FFF};
    }
    return std::nullopt;
}

bool isStartOfFrame(std::uint32_t marker) {
    // The three markers left out lie in the same range but do not start a frame; 0xC4, for one,
    // carries Huffman tables.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<ImageSize> jpegSize(std::string_view b) {
    if (b.size() < 4 || byteAt(b, 0) != 0xFF || byteAt(b, 1) != 0xD8) {
        return std::nullopt;
    }
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (byteAt(b, at) != 0xFF) {
            return std::nullopt;
        }
        const std::uint32_t marker = byteAt(b, at + 1);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) { // end of image, start of scan
            return std::nullopt;
        }
        const std::uint32_t length = bigEndian16(b, at + 2);
        if (isStartOfFrame(marker)) {
            if (at + 9 > b.size()) {
                return std::nullopt;
            }
            // A frame header holds length, precision, height and then width, so the height comes
            // first in the file.
            return ImageSize{bigEndian16(b, at + 7), bigEndian16(b, at + 5)};
        }
        if (length < 2) {
            return std::nullopt;
        }
        // The length counts its own two bytes but not the marker's two. A segment at 2 with length
        // 16 therefore ends at 20. A length below 2 is refused above.
        at += 2 + length;
    }
    return std::nullopt;
}

} // namespace

std::optional<ImageSize> readImageSize(std::string_view bytes) {
    for (auto* reader : {pngSize, gifSize, webpSize, jpegSize}) {
        if (auto size = reader(bytes)) {
            return size;
        }
    }
    return std::nullopt;
}

bool fitsImageLimits(ImageSize size, const ImageSizeLimits& limits) {
    // The product is taken in 64 bits, after both sides have passed: 4096 by 4096 needs 67108864
    // bytes, within the default limit.
    return size.width <= limits.maxSide && size.height <= limits.maxSide &&
           std::uint64_t{size.width} * size.height * 4 <= limits.maxPixelBytes;
}

} // namespace tiko::avatars
