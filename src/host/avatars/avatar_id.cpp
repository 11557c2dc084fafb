/*
 * Trims a name and then tests its length, its characters and finally the reserved device names,
 * returning the trimmed text or a message for the first rule it breaks.
 */
#include "avatar_id.h"

#include "base/device_names.h"
#include "base/unicode/unicode_text.h"

namespace tiko::avatars {
namespace {

constexpr std::size_t kMaxIdBytes = 64;

// Explicit ASCII ranges keep the answer independent of the locale. Dots and slashes are refused
// too, so an accepted id is always a single, visible path component.
bool isIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

} // namespace

std::string inQuotes(std::string_view text) {
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

Result<std::string> validate_avatar_id(std::string_view text) {
    const std::string trimmed = text::trimWhiteSpace(text);
    if (trimmed.empty() || trimmed.size() > kMaxIdBytes) {
        return Result<std::string>::failure("An avatar id must be 1-64 characters");
    }
    for (const char c : trimmed) {
        if (!isIdCharacter(c)) {
            return Result<std::string>::failure(
                inQuotes(trimmed) + " may only contain letters, numbers, hyphens and underscores");
        }
    }
    if (isReservedDeviceName(trimmed)) {
        return Result<std::string>::failure(inQuotes(trimmed) +
                                            " is a device name Windows reserves; choose "
                                            "another name");
    }
    return trimmed;
}

} // namespace tiko::avatars
