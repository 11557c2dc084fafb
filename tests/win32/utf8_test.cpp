/*
 * Checks conversion between UTF-8 and UTF-16 in both directions. The plain functions put U+FFFD in
 * place of malformed input, while the strict ones return an error; on valid text both must agree.
 */
#include "host/platform/windows/utf8.h"

#include <gtest/gtest.h>
#include <string>

namespace {

namespace win = tiko::platform::windows;
using namespace std::string_literals;

TEST(Utf8, RoundTripsNonAsciiText) {
    struct Case {
        std::string utf8;
        std::wstring utf16;
    };
    // The s suffix on the last pair keeps all three characters; without it the embedded null would
    // end the string after "a".
    const Case cases[] = {
        {"", L""},
        {"C:\\Users\\Zoë\\ツール", L"C:\\Users\\Zo\u00EB\\\u30C4\u30FC\u30EB"},
        // Outside the basic plane: one code point, two UTF-16 units.
        {"nap 😴", L"nap \U0001F634"},
        {"a\0b"s, L"a\0b"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(win::toUtf16(c.utf8), c.utf16);
        EXPECT_EQ(win::toUtf8(c.utf16), c.utf8);
        const auto strict = win::toUtf16Strict(c.utf8);
        ASSERT_TRUE(strict.ok()) << strict.error();
        EXPECT_EQ(strict.value(), c.utf16);
        const auto back = win::toUtf8Strict(strict.value());
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(back.value(), c.utf8);
    }
}

TEST(Utf8, InvalidInputIsReplacedOrRefused) {
    // 0xC3 opens a two-byte sequence, but "(" cannot continue it. Only the 0xC3 is replaced and
    // the bracket survives.
    const std::string badUtf8 = "ab\xC3(";
    EXPECT_EQ(win::toUtf16(badUtf8), L"ab\uFFFD(");
    EXPECT_FALSE(win::toUtf16Strict(badUtf8).ok());

    // 0xD800 is the first half of a surrogate pair with no second half after it. EF BF BD is
    // U+FFFD in UTF-8.
    const std::wstring loneSurrogate = L"x"s + wchar_t(0xD800) + L"y";
    EXPECT_EQ(win::toUtf8(loneSurrogate), "x\xEF\xBF\xBDy");
    EXPECT_FALSE(win::toUtf8Strict(loneSurrogate).ok());
}

} // namespace
