#include "base/unicode/text_fold.h"
#include "base/unicode/unicode_text.h"

#include <gtest/gtest.h>

namespace tiko::text {
namespace {

TEST(UnicodeText, WhiteSpaceIsTheUnicodeProperty) {
    for (char32_t c : {0x20u, 0x09u, 0x0Au, 0x0Bu, 0x0Cu, 0x0Du, 0x85u, 0xA0u, 0x1680u, 0x2000u,
                       0x200Au, 0x2028u, 0x2029u, 0x202Fu, 0x205Fu, 0x3000u}) {
        EXPECT_TRUE(isWhiteSpace(c)) << std::hex << static_cast<unsigned>(c);
    }
    // U+200B, U+180E and U+FEFF look like blanks and U+001C is a separator control, yet none of
    // them has the White_Space property.
    for (char32_t c : {0x200Bu, 0x180Eu, 0xFEFFu, 0x1Cu, 0x41u}) {
        EXPECT_FALSE(isWhiteSpace(c)) << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_EQ(collapseWhiteSpace("\u3000 a\u00a0\u00a0b\u2029"), "a b");
    EXPECT_EQ(trimWhiteSpace("\u0085x y\u202f"), "x y");
}

TEST(UnicodeText, LowerCasingUsesFullMappings) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Program Files\\Foo.EXE", "c:\\program files\\foo.exe"},
        {"\u0130stanbul", "i\u0307stanbul"},                      // dotted capital I expands
        {"\u039F\u0394\u039F\u03A3", "\u03BF\u03B4\u03BF\u03C2"}, // final sigma
        {"\u03A3A", "\u03C3a"},                                   // not at a word end
        {"\u00C9COLE \u0416", "\u00E9cole \u0436"},
        {"KeePassXC", "keepassxc"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(toLower(in), out) << in;
    }
}

TEST(UnicodeText, DecodingNeverFails) {
    // The literal is split because "\xffb" would be read as one hex escape.
    EXPECT_EQ(decodeUtf8("a\xff"
                         "b"),
              (std::u32string{U'a', 0xFFFD, U'b'}));
    // A three-byte sequence cut after two bytes gives one U+FFFD for each byte, not one for the
    // whole.
    EXPECT_EQ(decodeUtf8("\xe2\x82"), (std::u32string{0xFFFD, 0xFFFD}));
    EXPECT_EQ(utf16ToUtf8(u"a\xD800z"), "a\uFFFDz");
    // The surrogates join to 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
    EXPECT_EQ(utf16ToUtf8(std::u16string{0xD83D, 0xDE00}), "\U0001F600");
    EXPECT_EQ(utf8ToUtf16("\U0001F600x"), (std::u16string{0xD83D, 0xDE00, u'x'}));
    // Counting and cutting go by code point: these two take six bytes in UTF-8.
    EXPECT_EQ(codePointCount("\u00e9\U0001F600"), 2u);
    EXPECT_EQ(firstCodePoints("\u00e9\U0001F600z", 2), "\u00e9\U0001F600");
}

TEST(UnicodeText, MatchingFormSeesThroughLookAlikesAndHiddenCharacters) {
    const std::pair<const char*, const char*> cases[] = {
        {"\uFF29\uFF4E\uFF43\uFF4F\uFF47\uFF4E\uFF49\uFF54\uFF4F", "incognito"}, // full-width
        {"Incog\u200Bnito", "incognito"},                                        // zero-width space
        {"In\u00ADcog\u2060ni\uFEFFto", "incognito"},              // soft hyphen, joiners
        {"\u202EIncognito\u202C \u2066x\u2069", "incognito x"},    // bidi controls
        {"\U0001D408\U0001D427\U0001D41C", "inc"},                 // mathematical bold
        {"Inco\u0301gnito Inc\u00F3gnito", "incognito incognito"}, // accents either way
        {"\uFB01le \u2460 \u00BD", "file 1 1\u20442"},             // ligature, circled
        {"STRASSE Stra\u00DFe \u03A3\u03C2", "strasse strasse \u03C3\u03C3"}, // case folding
        {"\uFF08\uFF30\uFF52\uFF49\uFF56\uFF41\uFF54\uFF09", "(privat)"},     // full-width brackets
        {"\uFF8C\uFF9F\uFF97\uFF72\uFF8D\uFF9E\uFF70\uFF84",
         "\u30D5\u30E9\u30A4\u30D8\u30FC\u30C8"},
        {"\x1B[31mred\x07 \t\u3000 tab", "[31mred tab"}, // controls go
        {"\u00A0 \u200B ", ""},
        {"\uD55C\uAD6D\uC5B4", "\uD55C\uAD6D\uC5B4"}, // Hangul syllables keep their form
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(matchingForm(in), out) << in;
    }
}

TEST(UnicodeText, ControlCharactersAreRemovedLettersAndWhiteSpaceStay) {
    const std::pair<const char*, const char*> cases[] = {
        {"a\x1B[2Jb\x07\x7F", "ab"},                          // ESC with its sequence, BEL, DEL
        {"build \x1B[1;31mfailed\x1B[0m", "build failed"},    // colours go whole
        {"\x1B]0;root@host\x07vim \x1B]2;x\x1B\\y", "vim y"}, // title sequences too
        {"cut \x1B[12", "cut "},                              // cut short
        {"c\u0080\u009Bd\u0085e", "cd\u0085e"},               // C1 go, NEL is white space
        {"photo\u202Egpj.exe", "photogpj.exe"},               // right-to-left override
        {"\u2067x\u2069 \u200Fy\u200E \u061Cz", "x y z"},     // isolates and marks
        {"ke\u200By ab\u200Dcd", "key abcd"},                 // hidden inside ASCII words
        {"\U0001F469\u200D\U0001F4BB", "\U0001F469\u200D\U0001F4BB"}, // an emoji sequence stays
        {"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645",
         "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645"}, // Persian non-joiner stays
        {"tab\tand\nline", "tab\tand\nline"},
        {"caf\u00E9 \u65E5\u672C", "caf\u00E9 \u65E5\u672C"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(withoutControlCharacters(in), out) << in;
    }
}

} // namespace
} // namespace tiko::text
