/*
 * Turns the text of an image into bytes and checks its decoded size and file type. imagePayload
 * strips a data URL's head, decodedSizeWithin measures the payload it is given without allocating,
 * and decode_image_data strips the head itself before decoding.
 */
#include "image_data.h"

#include <array>

namespace tiko::avatars {
namespace {

constexpr std::string_view kBase64Marker = "base64,";

bool isBase64Space(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

} // namespace

std::string_view imagePayload(std::string_view data) {
    const auto marker = data.find(kBase64Marker);
    return marker == std::string_view::npos ? data : data.substr(marker + kBase64Marker.size());
}

std::optional<std::size_t> decodedSizeWithin(std::string_view payload, std::size_t limit) {
    std::size_t symbols = 0;
    for (const char c : payload) {
        if (c == '=') {
            break;
        }
        if (isBase64Space(c)) {
            continue;
        }
        ++symbols;
        // Only whole groups of four symbols count here, three bytes each. With a limit of 3, six
        // symbols pass this test as 3 bytes, and the exact count after the loop, 6 * 6 / 8 = 4,
        // refuses them.
        if (symbols / 4 * 3 > limit) {
            return std::nullopt;
        }
    }
    const std::size_t bytes = symbols * 6 / 8;
    if (bytes > limit) {
        return std::nullopt;
    }
    return bytes;
}

Result<std::string> decode_image_data(std::string_view data) {
    const std::string_view payload = imagePayload(data);
    std::string out;
    out.reserve(payload.size() / 4 * 3 + 3);
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (const char c : payload) {
        if (isBase64Space(c)) {
            continue;
        }
        if (c == '=') {
            break;
        }
        const int value = base64Value(c);
        if (value < 0) {
            return Result<std::string>::failure(std::string("unexpected character ") + c);
        }
        // Bits already written out stay in the upper part and are shifted off the top in time; the
        // mask below hides them. "TW" gives 19 and 22, so bits is 1238 with 12 bits held; shifting
        // by 4 yields 77, the letter "M", and 4 bits wait for the next symbol.
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out += static_cast<char>((bits >> bitCount) & 0xFF);
        }
    }
    return out;
}

bool isSupportedExtension(std::string_view lowerCased) {
    static constexpr std::array<std::string_view, 4> kTypes = {"png", "gif", "webp", "jpg"};
    for (const auto type : kTypes) {
        if (lowerCased == type) {
            return true;
        }
    }
    return false;
}

} // namespace tiko::avatars
