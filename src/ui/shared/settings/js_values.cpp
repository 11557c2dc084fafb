/*
 * Trims white space from UTF-8 text and turns doubles into JSON numbers. trim works inwards from
 * both ends, one whole character at a time, and leaves white space inside the text alone.
 */
#include "js_values.h"

namespace tiko::values {
namespace {

// Length of the white-space character at `s[i]`, or 0 when there is none.
std::size_t spaceAt(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0d)) {
        return 1;
    }
    // Yields 0 past the end, so a sequence cut short matches none of the patterns below.
    auto byte = [&](std::size_t k) {
        return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u;
    };
    if (c == 0xc2 && byte(1) == 0xa0) { // U+00A0
        return 2;
    }
    if (c == 0xe1 && byte(1) == 0x9a && byte(2) == 0x80) { // U+1680
        return 3;
    }
    if (c == 0xe2 && byte(1) == 0x80) {
        const unsigned b = byte(2);
        if ((b >= 0x80 && b <= 0x8a) || b == 0xa8 || b == 0xa9 || b == 0xaf) { // U+2000-200A,
            return 3;                                                          // 2028, 2029, 202F
        }
    }
    if (c == 0xe2 && byte(1) == 0x81 && byte(2) == 0x9f) { // U+205F
        return 3;
    }
    if (c == 0xe3 && byte(1) == 0x80 && byte(2) == 0x80) { // U+3000
        return 3;
    }
    if (c == 0xef && byte(1) == 0xbb && byte(2) == 0xbf) { // U+FEFF
        return 3;
    }
    return 0;
}

// Start of the white-space character that ends at `end` (exclusive), or `end` when none.
std::size_t spaceEndingAt(std::string_view s, std::size_t end) {
    // Tries each possible length, and the match must fill it exactly: for a text ending in E3 80
    // 80, lengths 1 and 2 fail and 3 fits.
    for (std::size_t len = 1; len <= 3 && len <= end; ++len) {
        if (spaceAt(s, end - len) == len) {
            return end - len;
        }
    }
    return end;
}

} // namespace

std::string trim(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t n = spaceAt(text, begin);
        if (n == 0) {
            break;
        }
        begin += n;
    }
    std::size_t end = text.size();
    // A text of blanks only has begin at its end already, so this loop is skipped and the result
    // is empty.
    while (end > begin) {
        const std::size_t start = spaceEndingAt(text, end);
        if (start == end || start < begin) {
            break;
        }
        end = start;
    }
    return std::string(text.substr(begin, end - begin));
}

nlohmann::ordered_json numberJson(double value) {
    constexpr double kMaxExact = 9007199254740992.0; // 2^53
    // The range test also keeps the cast within int64. 3.0 becomes 3, while 1.5 stays a double.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) <= kMaxExact) {
        return static_cast<std::int64_t>(value);
    }
    return value;
}

} // namespace tiko::values
