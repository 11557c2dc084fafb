#include "host/platform/linux/x11/compound_text.h"

#include <gtest/gtest.h>
#include <string>

namespace tiko::platform::x11 {
namespace {

TEST(CompoundText, DecodesTheLatinSetsAndUtf8Segments) {
    const struct {
        const char* name;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"plain ASCII", "vim notes.txt", "vim notes.txt"},
        {"right half is Latin-1 from the start", "Caf\xe9 cr\xe8me", "Café crème"},
        {"ESC - A names Latin-1 again",
         "\x1b-A\xfc"
         "ber",
         "über"},
        {"Latin-2",
         "\x1b-B\xa3\xf3"
         "d\xbc",
         "Łódź"},
        {"Latin-9 has the euro sign where Latin-1 has the currency sign", "\xa4 5 \x1b-b\xa4 5",
         "¤ 5 € 5"},
        {"Cyrillic", "\x1b-L\xbf\xe0\xd8\xd2\xd5\xe2", "Привет"},
        {"Greek", "\x1b-F\xe1\xe2\xe3", "αβγ"},
        {"Latin-5 for Turkish", "\x1b-M\xfd\xf0", "ığ"},
        {"a position a set leaves undefined", "\x1b-C\xa5", "\uFFFD"},
        {"ASCII designated back after a switch", "\x1b-B\xa3\x1b(B ok", "Ł ok"},
        {"JIS Roman swaps two ASCII signs", "\x1b(J\\100~", "¥100‾"},
        {"UTF-8 between ESC % G and ESC % @", "a \x1b%G\xe2\x9c\x93 \xe6\x97\xa5\x1b%@ \xe9",
         "a ✓ 日 é"},
        {"a UTF-8 segment left open runs to the end", "\x1b%G\xc3\xa9t\xc3\xa9", "été"},
        {"invalid UTF-8 inside a segment", "\x1b%G\xff!\x1b%@", "\uFFFD!"},
        {"a CJK set is not known: one replacement per character",
         "\x1b$(B\x46\x7c\x4b\x5c\x1b(B.txt", "\uFFFD\uFFFD.txt"},
        {"the direction marks are dropped",
         "\x9b"
         "2]abc\x9b]",
         "abc"},
        {"an extended segment is skipped whole", "x\x1b%/1\x80\x8ciso8859-15\x02\xa4y", "x\uFFFDy"},
        {"an unknown escape leaves nothing behind", "a\x1b[31mb", "ab"},
        {"an escape cut short", "title\x1b(", "title"},
        {"controls other than tab and line feed are dropped",
         "a\x07"
         "b\x1b\x9c"
         "c\x7f"
         "d\x85"
         "e\tf\ng",
         "abcde\tf\ng"},
        {"controls inside a UTF-8 segment too",
         "\x1b%G\x07\xc2\x9b\xe2\x80\xae"
         "x\x1b%@",
         "\u202Ex"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compoundTextToUtf8(c.bytes), c.expected) << c.name;
    }
}

TEST(CompoundText, StringPropertiesAreLatin1) {
    EXPECT_EQ(latin1ToUtf8("Caf\xe9 \xa9 \xff"), "Café © ÿ");
    EXPECT_EQ(latin1ToUtf8("\x1b-B\xa3"), "\x1b-B£"); // STRING has no escapes to read
}

} // namespace
} // namespace tiko::platform::x11
