#include "reference_file_name.h"

#include "base/device_names.h"

namespace tiko::ui::settings_avatars {

namespace {

constexpr std::string_view kSuffix = "-reference.png";
// Far below any file system's name limit once the suffix is added.
constexpr std::size_t kStemLimit = 120;

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Characters no file name may hold on at least one platform.
bool isForbidden(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f ||
           std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
}

// Cut to at most `limit` bytes without splitting a UTF-8 sequence.
std::string cutUtf8(std::string text, std::size_t limit) {
    if (text.size() <= limit) {
        return text;
    }
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    text.resize(end);
    return text;
}

} // namespace

std::string referenceFileName(std::string_view avatarName) {
    std::string stem;
    bool inSpace = false;
    for (std::size_t i = 0; i < avatarName.size(); ++i) {
        const char c = avatarName[i];
        if (isWhiteSpace(c)) {
            inSpace = true;
            continue;
        }
        if (isForbidden(c)) {
            continue;
        }
        if (inSpace) {
            stem += '-';
        }
        inSpace = false;
        stem += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        // The accented capitals of Latin-1 (U+00C0 to U+00DE but ×) are two bytes, 0xC3 and
        // one below their small letter's by 0x20.
        if (static_cast<unsigned char>(c) == 0xC3 && i + 1 < avatarName.size()) {
            const auto next = static_cast<unsigned char>(avatarName[i + 1]);
            if (next >= 0x80 && next <= 0x9E && next != 0x97) {
                stem += static_cast<char>(next + 0x20);
                ++i;
            }
        }
    }
    if (inSpace) {
        stem += '-';
    }
    stem = cutUtf8(std::move(stem), kStemLimit);
    if (stem.empty()) {
        stem = "avatar";
    }
    std::string name = stem + std::string(kSuffix);
    // "nul.x" would give "nul.x-reference.png", which Windows opens as its null device.
    if (isReservedDeviceName(name)) {
        name = "_" + name;
    }
    return name;
}

} // namespace tiko::ui::settings_avatars
