/*
 * Measures UTF-8 text in narrow-character widths and holds limited texts to that measure. Each
 * code point adds two when it falls in a kWide range and one otherwise. The editing check, the
 * saving check and the counter all use this sum, so they agree on what fits.
 */
#include "text_room.h"

#include "ui/shared/settings/js_values.h"

#include <array>
#include <utility>

namespace tiko::ui::schedule_editors {
namespace {

// Code points drawn about twice as wide as a letter: East Asian wide and full-width forms and
// the emoji blocks.
constexpr std::array<std::pair<char32_t, char32_t>, 12> kWide = {{
    {0x1100, 0x115F},
    {0x2600, 0x27BF},
    {0x2E80, 0x303E},
    {0x3041, 0x4DBF},
    {0x4E00, 0xA4CF},
    {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F},
    {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},
    {0x1F300, 0x1FAFF},
    {0x20000, 0x3FFFD},
}};

bool isWide(char32_t c) {
    for (const auto& [first, last] : kWide) {
        if (c >= first && c <= last) {
            return true;
        }
    }
    return false;
}

} // namespace

int textRoom(std::string_view utf8) {
    int room = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80         ? 1
                                   : lead >> 5 == 0x6  ? 2
                                   : lead >> 4 == 0xE  ? 3
                                   : lead >> 3 == 0x1E ? 4
                                                       : 1;
        // A sequence cut off at the end is not decoded, which would read past the view; its
        // leftover bytes count one each.
        if (i + length > utf8.size()) {
            return room + int(utf8.size() - i);
        }
        // The mask strips the length bits from the lead byte: E4 B8 AD keeps 4, then gathers six
        // bits twice to give U+4E2D, which is wide.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        room += isWide(c) ? 2 : 1;
        i += length;
    }
    return room;
}

bool acceptable(std::string_view next, std::string_view current, int limit) {
    const int room = textRoom(next);
    // With a limit of 60, a text of 70 may become 69 but not another 70.
    return room <= limit || room < textRoom(current);
}

bool savableText(std::string_view text, std::string_view stored, int limit) {
    // Only the unchanged text escapes the limit: 70 cut to 65 passes acceptable but cannot be
    // saved.
    return text == stored || textRoom(text) <= limit;
}

std::string roomCounter(std::string_view text, int limit) {
    return std::to_string(textRoom(text)) + " / " + std::to_string(limit);
}

bool isBlank(std::string_view text) {
    return values::trim(text).empty();
}

} // namespace tiko::ui::schedule_editors
