/*
 * Builds the pieces of text that prompts are put together from. User input is trimmed and cut
 * first, then bullets are gathered under headings and the sections joined with blank lines. The
 * geometry bullets take their numbers from the shared layout constants, so changing a share
 * changes the wording with it.
 */
#include "ui/settings/sheets/prompt_text.h"

#include "ui/settings/sheets/sheet_layouts.h"

#include <charconv>

namespace tiko::ui::sheets {
namespace {

bool isSpaceChar(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// In UTF-8 the second and later bytes of a character have the form 10xxxxxx, so counting the other
// bytes counts code points.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The result is a view into the caller's text and lives no longer than that text.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpaceChar(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpaceChar(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::string promptField(std::string_view text, std::size_t limit) {
    text = trimmed(text);
    std::size_t characters = 0;
    std::size_t end = 0;
    while (end < text.size()) {
        // The count rises only at a character's first byte, and the loop stops at the first byte
        // of the character after the limit, so no character is split. With a limit of 2, "héllo"
        // ends after 3 bytes as "hé".
        if (!isContinuationByte(text[end]) && characters++ == limit) {
            break;
        }
        ++end;
    }
    // The cut can fall just after a space, so the end is trimmed again: "ab cd" cut to 3 gives
    // "ab".
    return std::string(trimmed(text.substr(0, end)));
}

std::string subjectPhrase(std::string_view base, const std::string& name) {
    std::string phrase(base);
    if (!name.empty()) {
        phrase += " (\"" + name + "\")";
    }
    return phrase;
}

std::string bulletSection(std::string_view heading, const std::vector<std::string>& bullets) {
    std::string out(heading);
    for (const std::string& b : bullets) {
        out += "\n- " + b;
    }
    return out;
}

std::string bulletSection(std::string_view heading, std::initializer_list<std::string> bullets) {
    // The explicit vector picks the other overload; passing the list on as it is would call this
    // function again without end.
    return bulletSection(heading, std::vector<std::string>(bullets));
}

std::string joinSections(const std::vector<std::string>& sections) {
    std::string out;
    for (const std::string& s : sections) {
        if (!out.empty()) {
            out += "\n\n";
        }
        out += s;
    }
    return out;
}

std::string contentSafetySection() {
    return bulletSection("CONTENT SAFETY:",
                         {"Do not produce anything that conflicts with Islamic values: no nudity "
                          "and no sexual imagery of any kind."});
}

std::vector<std::string> cellGeometryBullets(std::string_view baselineNote) {
    // cellPixels works from the cell height, yet the widest pose is a share of the width. The two
    // agree because an asked cell is square, 4096 / 8 by 2048 / 4, or 512 × 512.
    const auto px = [](double share) { return std::to_string(cellPixels(share)) + " px"; };
    return {
        "Character height, head to heel: " + wholePercent(kCharacterHeightShare) +
            " of the cell height (about " + px(kCharacterHeightShare) + "), never more than " +
            wholePercent(kCharacterHeightMaxShare) + " (about " + px(kCharacterHeightMaxShare) +
            ").",
        "Baseline (the soles of planted feet): " + wholePercent(kBaselineShare) +
            " of the way down the cell (about " + px(kBaselineShare) + " from the top, leaving " +
            std::to_string(kAskedCellHeight - cellPixels(kBaselineShare)) + " px below)" +
            std::string(baselineNote) + ".",
        "Widest pose: at most " + wholePercent(kWidestPoseShare) + " of the cell width (about " +
            px(kWidestPoseShare) + ").",
        "Empty margin on all four sides: at least " + wholePercent(kMarginShare) + " (about " +
            px(kMarginShare) + ").",
    };
}

std::string backgroundBullet() {
    return "A transparent background. If the background cannot be transparent, use flat " +
           std::string(kFallbackBackground) +
           " green and nothing else. Never a grey-and-white checkerboard.";
}

std::string shortNumber(double value) {
    char buf[32];
    // Without a precision, to_chars writes the shortest digits that read back as the same double,
    // whatever the locale, and 32 bytes hold any such result.
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    return std::string(buf, end);
}

} // namespace tiko::ui::sheets
