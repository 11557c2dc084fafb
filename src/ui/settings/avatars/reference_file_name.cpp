#include "reference_file_name.h"

#include "base/device_names.h"
#include "base/unicode/unicode_text.h"

namespace tiko::ui::settings_avatars {

namespace {

constexpr std::string_view kSuffix = "-reference.png";
// With the suffix, within the 255 bytes file systems allow even at four bytes a character.
constexpr std::size_t kStemCodePoints = 60;

// Characters no file name may hold on at least one platform.
bool isForbidden(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) ||
           std::u32string_view(U"/\\:*?\"<>|").find(c) != std::u32string_view::npos;
}

} // namespace

std::string referenceFileName(std::string_view avatarName) {
    std::u32string stem;
    bool inSpace = false;
    for (const char32_t c : text::decodeUtf8(text::toLower(avatarName))) {
        if (text::isWhiteSpace(c)) {
            inSpace = true;
        } else if (!isForbidden(c)) {
            if (inSpace) {
                stem += U'-';
            }
            inSpace = false;
            stem += c;
        }
    }
    if (inSpace) {
        stem += U'-';
    }
    std::string name = text::firstCodePoints(text::encodeUtf8(stem), kStemCodePoints);
    if (name.empty()) {
        name = "avatar";
    }
    name += kSuffix;
    // "nul.x" would give "nul.x-reference.png", which Windows opens as its null device.
    if (isReservedDeviceName(name)) {
        name = "_" + name;
    }
    return name;
}

} // namespace tiko::ui::settings_avatars
