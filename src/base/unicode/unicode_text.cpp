/*
 * Converts between UTF-8, UTF-16 and code points, and builds trimming, splitting, cutting and
 * lower-casing on top. Those helpers decode the whole text, work on code points and encode again,
 * so no cut lands inside a character and malformed bytes come out as U+FFFD. nextCodePoint() and
 * appendUtf8() hold the rules of the encoding for all of them. The plain comparisons and the ASCII
 * helpers at the end work on bytes without decoding.
 */
#include "unicode_text.h"

#include <algorithm>
#include <cstdint>

namespace tiko::text {

namespace {

// Maps each `step`-th code point from first to last by adding delta; those between the steps are
// not in the run.
struct LowerRun {
    char32_t first;
    char32_t last;
    int step;
    int delta;
};
struct CodeRange {
    char32_t first;
    char32_t last;
};

#include "case_tables.inc"

constexpr char32_t kReplacement = 0xFFFD;

// Needs ranges sorted by start and not overlapping: the last one starting at or before c is then
// the only candidate.
template <std::size_t N>
bool inRanges(const CodeRange (&ranges)[N], char32_t c) {
    auto it = std::upper_bound(std::begin(ranges), std::end(ranges), c,
                               [](char32_t v, const CodeRange& r) { return v < r.first; });
    if (it == std::begin(ranges)) {
        return false;
    }
    --it;
    return c <= it->last;
}

// One code point in, one out, and unchanged when no run covers it. The cases that need context or
// a longer result are handled in toLower().
char32_t simpleLower(char32_t c) {
    auto it = std::upper_bound(std::begin(kLowerRuns), std::end(kLowerRuns), c,
                               [](char32_t v, const LowerRun& r) { return v < r.first; });
    if (it == std::begin(kLowerRuns)) {
        return c;
    }
    --it;
    if (c > it->last || (c - it->first) % static_cast<char32_t>(it->step) != 0) {
        return c;
    }
    // Goes through a signed type because delta may be negative.
    return static_cast<char32_t>(static_cast<std::int64_t>(c) + it->delta);
}

bool isCased(char32_t c) {
    return inRanges(kCasedRanges, c);
}
bool isCaseIgnorable(char32_t c) {
    return inRanges(kCaseIgnorableRanges, c);
}

// Capital sigma becomes final sigma at the end of a word: after a cased letter (skipping
// case-ignorable marks) and not before one.
bool isFinalSigma(const std::u32string& s, std::size_t i) {
    // Looks back for the nearest character that is not case-ignorable. A sigma with none before
    // it, such as one alone in the text, is not final.
    bool before = false;
    // Tests before it decrements, so the unsigned index visits i - 1 down to 0 and the loop does
    // not run when i is 0.
    for (std::size_t j = i; j-- > 0;) {
        if (isCaseIgnorable(s[j])) {
            continue;
        }
        before = isCased(s[j]);
        break;
    }
    if (!before) {
        return false;
    }
    for (std::size_t j = i + 1; j < s.size(); ++j) {
        if (isCaseIgnorable(s[j])) {
            continue;
        }
        // The first character that is not ignorable decides; what follows it does not matter.
        return !isCased(s[j]);
    }
    return true;
}

void appendUtf8(std::string& out, char32_t c) {
    // Surrogates and values past 0x10FFFF have no UTF-8 form, so the output stays well-formed
    // whatever comes in.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = kReplacement;
    }
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // 0xE9 becomes 0xC3 0xA9: its top bits, 3, go into the lead byte and its low six, 0x29,
        // into the next.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Decodes one code point at `i` and advances past it. Malformed sequences yield U+FFFD and
// consume one byte, so that decoding always makes progress.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The lead byte tells how many bytes follow and gives the top bits; `minimum` is the smallest
    // value that needs this length.
    int extra = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
        minimum = 0x10000;
    } else {
        // A continuation byte with no lead, or a byte from 0xF8 up.
        ++i;
        return kReplacement;
    }
    // The sequence would run past the end. With 0xE2 0x82 at the end of the text, each of the two
    // bytes becomes a U+FFFD of its own.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            // Skips only the lead, so the byte that broke the sequence is decoded in its own
            // right: 0xC3 0x41 gives U+FFFD and then "A".
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // Rejects overlong forms, so that a character has one spelling only: 0xC0 0x80 yields 0, below
    // the minimum of 0x80.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return c;
}

} // namespace

std::u32string decodeUtf8(std::string_view utf8) {
    std::u32string out;
    // Enough for any input, since each code point consumes at least one byte.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        out.push_back(nextCodePoint(utf8, i));
    }
    return out;
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        appendUtf8(out, c);
    }
    return out;
}

std::string validUtf8(std::string_view text) {
    return encodeUtf8(decodeUtf8(text));
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char32_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    for (char32_t c : decodeUtf8(utf8)) {
        if (c >= 0x10000) {
            // The way back: 0x1F600 leaves 0xF600, whose upper bits 0x3D give 0xD83D and lower
            // bits 0x200 give 0xDE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            // Fits one unit and is never a surrogate, because decoding has already replaced those.
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

bool isWhiteSpace(char32_t c) {
    switch (c) {
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        // The second range stops just short of the zero-width space, 0x200B, which is no white
        // space and so does not split words.
        return (c >= 0x09 && c <= 0x0D) || (c >= 0x2000 && c <= 0x200A);
    }
}

std::string trimWhiteSpace(std::string_view text) {
    const std::u32string s = decodeUtf8(text);
    std::size_t a = 0;
    std::size_t b = s.size();
    while (a < b && isWhiteSpace(s[a])) {
        ++a;
    }
    // Stops at `a`, so a text of white space alone leaves an empty range.
    while (b > a && isWhiteSpace(s[b - 1])) {
        --b;
    }
    return encodeUtf8(std::u32string_view(s).substr(a, b - a));
}

std::string trimWhiteSpaceEnd(std::string_view text) {
    const std::u32string s = decodeUtf8(text);
    std::size_t b = s.size();
    while (b > 0 && isWhiteSpace(s[b - 1])) {
        --b;
    }
    return encodeUtf8(std::u32string_view(s).substr(0, b));
}

std::vector<std::string> splitWhiteSpace(std::string_view text) {
    std::vector<std::string> words;
    std::u32string current;
    for (char32_t c : decodeUtf8(text)) {
        if (isWhiteSpace(c)) {
            if (!current.empty()) {
                words.push_back(encodeUtf8(current));
                current.clear();
            }
        } else {
            current.push_back(c);
        }
    }
    // The last word has no white space after it to close it.
    if (!current.empty()) {
        words.push_back(encodeUtf8(current));
    }
    return words;
}

std::string joinWords(const std::vector<std::string>& words, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += words[i];
    }
    return out;
}

std::string collapseWhiteSpace(std::string_view text) {
    return joinWords(splitWhiteSpace(text));
}

std::size_t codePointCount(std::string_view text) {
    return decodeUtf8(text).size();
}

// A letter and a combining mark after it count as two, so the cut can fall between them.
std::string firstCodePoints(std::string_view text, std::size_t count) {
    const std::u32string s = decodeUtf8(text);
    return encodeUtf8(std::u32string_view(s).substr(0, std::min(count, s.size())));
}

std::string toLower(std::string_view text) {
    const std::u32string s = decodeUtf8(text);
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char32_t c = s[i];
        if (c == 0x130) {
            out.push_back(U'i');
            out.push_back(0x307);
        } else if (c == 0x3A3) {
            // Judged on the original text, not on what has been lower-cased so far.
            out.push_back(isFinalSigma(s, i) ? 0x3C2 : 0x3C3);
        } else {
            out.push_back(simpleLower(c));
        }
    }
    return encodeUtf8(out);
}

std::string asciiLower(std::string_view text) {
    std::string out(text);
    // Bytes of a multi-byte character lie outside A-Z, so UTF-8 passes through intact.
    for (char& ch : out) {
        if (ch >= 'A' && ch <= 'Z') {
            ch = static_cast<char>(ch - 'A' + 'a');
        }
    }
    return out;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && asciiLower(a) == asciiLower(b);
}

bool startsWith(std::string_view text, std::string_view prefix) {
    // substr() shortens itself to the text, so a text shorter than the prefix simply compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    // The size test comes first because the subtraction would wrap around for a shorter text.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

} // namespace tiko::text
