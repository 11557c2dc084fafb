/*
 * Covers the text helpers: white space by Unicode property, lower-casing that may change a
 * string's length, and conversions between encodings that replace bad input instead of failing.
 */
#include "host/activity/unicode/unicode_text.h"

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

} // namespace
} // namespace tiko::text
