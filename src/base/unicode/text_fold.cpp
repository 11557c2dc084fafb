/*
 * Makes two cleaned forms of a text: a folded key for matching, and readable text without
 * invisible or control characters. Both decode the UTF-8 first, decide code point by code point
 * and encode the result again. The folding rules come from the included tables, which are searched
 * by bisection and so must stay sorted by code point.
 */
#include "text_fold.h"

#include "unicode_text.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace tiko::text {

namespace {

struct FoldRange {
    char32_t first;
    char32_t last;
};
// Covers each `step`-th code point from first to last. With first 0x100, last 0x10E, step 2 and
// delta 1, 0x102 would become 0x103, while 0x103 is not part of the run.
struct FoldRun {
    char32_t first;
    char32_t last;
    int step;
    int delta;
};
// One code point that becomes `length` code points, read from kFoldPool at `offset`.
struct FoldExpansion {
    char32_t codePoint;
    std::uint16_t offset;
    std::uint8_t length;
};

#include "fold_tables.inc"

bool isDroppedWhenFolding(char32_t c) {
    // Finds the first range that starts after c; only the one before it can hold c, as long as
    // ranges do not overlap.
    auto it = std::upper_bound(std::begin(kFoldDropped), std::end(kFoldDropped), c,
                               [](char32_t v, const FoldRange& r) { return v < r.first; });
    return it != std::begin(kFoldDropped) && c <= std::prev(it)->last;
}

void appendFolded(std::u32string& out, char32_t c) {
    if (c < 0x80) {
        if (c >= U'A' && c <= U'Z') {
            out.push_back(c + 32);
        } else if (!isDroppedWhenFolding(c)) {
            out.push_back(c);
        }
        return;
    }
    if (isDroppedWhenFolding(c)) {
        return;
    }
    // Runs are tried before expansions, so a character that a run covers never reaches the
    // expansion table.
    const auto run = std::upper_bound(std::begin(kFoldRuns), std::end(kFoldRuns), c,
                                      [](char32_t v, const FoldRun& r) { return v < r.first; });
    if (run != std::begin(kFoldRuns)) {
        const FoldRun& r = *std::prev(run);
        if (c <= r.last && (c - r.first) % static_cast<char32_t>(r.step) == 0) {
            // Signed arithmetic, since a delta may be negative.
            out.push_back(static_cast<char32_t>(static_cast<std::int64_t>(c) + r.delta));
            return;
        }
    }
    const auto exp =
        std::lower_bound(std::begin(kFoldExpansions), std::end(kFoldExpansions), c,
                         [](const FoldExpansion& e, char32_t v) { return e.codePoint < v; });
    if (exp != std::end(kFoldExpansions) && exp->codePoint == c) {
        out.append(kFoldPool + exp->offset, exp->length);
        return;
    }
    out.push_back(c);
}

bool isBidiControl(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

bool isInvisibleFiller(char32_t c) {
    return c == 0x00AD || c == 0x180E || c == 0x200B || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
}

bool isControl(char32_t c) {
    // Tab, 0x0A to 0x0D and 0x85 count as white space and so are kept.
    return (c < 0x20 || (c >= 0x7F && c <= 0x9F)) && !isWhiteSpace(c);
}

bool isJoiner(char32_t c) {
    return c == 0x200C || c == 0x200D;
}

} // namespace

std::string matchingForm(std::string_view text) {
    std::u32string folded;
    folded.reserve(text.size());
    bool pendingSpace = false;
    for (char32_t c : decodeUtf8(text)) {
        if (isWhiteSpace(c)) {
            // Only remembered here and written before the next visible character, so none appears
            // at either end.
            pendingSpace = !folded.empty();
            continue;
        }
        const std::size_t before = folded.size();
        // The space goes in first and is taken back if the character folds to nothing. In "a",
        // space, U+200B, space, "b" it stays pending past the U+200B, and the result is "a b".
        if (pendingSpace) {
            folded.push_back(U' ');
        }
        appendFolded(folded, c);
        if (folded.size() == before + (pendingSpace ? 1 : 0)) {
            // A dropped character neither ends nor starts a word.
            folded.resize(before);
            continue;
        }
        pendingSpace = false;
    }
    return encodeUtf8(folded);
}

std::string withoutControlCharacters(std::string_view text) {
    const std::u32string s = decodeUtf8(text);
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char32_t c = s[i];
        // A terminal's escape sequence goes whole: without its ESC, "\033[31m" would leave
        // "[31m" in the text. Control sequences end at their final byte, operating-system
        // commands (a title set by the shell) at BEL or the string terminator.
        if (c == 0x1B && i + 1 < s.size() && s[i + 1] == U'[') {
            // For "\033[31m" the index goes from 0 to 2, passes "31" and stops on "m", which the
            // for loop then steps over. A sequence without a final byte takes the rest of the text
            // with it.
            i += 2;
            while (i < s.size() && !(s[i] >= 0x40 && s[i] <= 0x7E)) {
                ++i;
            }
            continue;
        }
        if (c == 0x1B && i + 1 < s.size() && s[i + 1] == U']') {
            i += 2;
            while (i < s.size() && s[i] != 0x07 &&
                   !(s[i] == 0x1B && i + 1 < s.size() && s[i + 1] == U'\\')) {
                ++i;
            }
            // The string terminator is two characters, ESC and a backslash: this steps onto the
            // second and the for loop passes it.
            if (i < s.size() && s[i] == 0x1B) {
                ++i;
            }
            continue;
        }
        if (isControl(c) || isBidiControl(c) || isInvisibleFiller(c)) {
            continue;
        }
        // The left neighbour is the last character kept, the right one is still unfiltered input.
        if (isJoiner(c) && !out.empty() && out.back() < 0x80 && i + 1 < s.size() &&
            s[i + 1] < 0x80) {
            continue;
        }
        out.push_back(c);
    }
    return encodeUtf8(out);
}

} // namespace tiko::text
