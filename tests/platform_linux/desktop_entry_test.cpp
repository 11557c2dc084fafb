/*
 * Checks how a program path is written into the Exec line of a desktop entry and how values are
 * read back out of such an entry. A path goes through quoteExecArgument and then
 * escapeStringValue; the result is compared with the expected text and also decoded by
 * readExecArguments, which undoes the two layers in reverse order. The last test covers
 * desktopEntryValue, which looks up a key in the main group.
 */
#include "host/platform/linux/desktop_entry.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tiko::platform::xdg;

// How a launcher reads an Exec value back into its arguments, kept apart from the writer:
// string unescaping first, then quoting, then '%%'. Returns nothing for malformed input.
std::optional<std::vector<std::string>> readExecArguments(const std::string& value) {
    // First pass: undo the escapes of the file's string values. Quotes and percent signs pass
    // through untouched, because they belong to the next layer.
    std::string unescaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            unescaped += value[i];
            continue;
        }
        // Moves on to the character after the backslash; a backslash at the very end has none and
        // makes the value malformed.
        if (++i == value.size()) {
            return std::nullopt;
        }
        switch (value[i]) {
        case 's':
            unescaped += ' ';
            break;
        case 'n':
            unescaped += '\n';
            break;
        case 't':
            unescaped += '\t';
            break;
        case 'r':
            unescaped += '\r';
            break;
        case '\\':
            unescaped += '\\';
            break;
        default:
            return std::nullopt;
        }
    }
    std::vector<std::string> args;
    std::size_t i = 0;
    // Second pass: split at spaces outside quotes. A path with a space that was left unquoted
    // would come back as two arguments and fail the comparison.
    while (i < unescaped.size()) {
        if (unescaped[i] == ' ') {
            ++i;
            continue;
        }
        std::string arg;
        if (unescaped[i] == '"') {
            // Starts after the opening quote and has no end condition of its own: it leaves at the
            // closing quote, or fails when the text runs out first.
            for (++i;; ++i) {
                if (i == unescaped.size()) {
                    return std::nullopt;
                }
                const char c = unescaped[i];
                if (c == '"') {
                    ++i;
                    break;
                }
                if (c == '\\') {
                    // A zero character stands in when nothing follows the backslash. It is not
                    // among the four characters that may be escaped, so that case fails too.
                    const char next = i + 1 < unescaped.size() ? unescaped[i + 1] : '\0';
                    if (next != '"' && next != '`' && next != '$' && next != '\\') {
                        return std::nullopt;
                    }
                    arg += next;
                    ++i;
                } else if (c == '%') {
                    // Only a doubled percent sign is a literal one; the second is skipped here so
                    // that it is not read again.
                    if (i + 1 >= unescaped.size() || unescaped[i + 1] != '%') {
                        return std::nullopt; // a field code inside a path
                    }
                    arg += '%';
                    ++i;
                } else if (c == '`' || c == '$') {
                    return std::nullopt; // must have been escaped
                } else {
                    arg += c;
                }
            }
        } else {
            while (i < unescaped.size() && unescaped[i] != ' ') {
                arg += unescaped[i++];
            }
        }
        args.push_back(arg);
    }
    return args;
}

TEST(DesktopEntryExec, QuotesAndEscapesOnePath) {
    struct Case {
        std::string path;
        std::string execValue; // as it appears after "Exec=" in the file
    };
    // Raw strings show the text as it stands in the file. One backslash in a path becomes two by
    // quoting and four by string escaping; a dollar sign becomes \$ and then \\$. The tab is left
    // alone by quoting and only then written as \t.
    const std::vector<Case> cases = {
        {"/usr/bin/tiko-mer", R"("/usr/bin/tiko-mer")"},
        {"/opt/Tiko Mer/tiko-mer", R"("/opt/Tiko Mer/tiko-mer")"},
        {"/opt/100%/tiko-mer", R"("/opt/100%%/tiko-mer")"},
        {"/opt/%f/tiko-mer", R"("/opt/%%f/tiko-mer")"},
        {"/opt/say \"hi\"/tiko-mer", R"("/opt/say \\"hi\\"/tiko-mer")"},
        {"/opt/back\\slash/tiko-mer", R"("/opt/back\\\\slash/tiko-mer")"},
        {"/opt/$HOME/tiko-mer", R"("/opt/\\$HOME/tiko-mer")"},
        {"/opt/`id`/tiko-mer", R"("/opt/\\`id\\`/tiko-mer")"},
        {"/opt/it's;&|<>~*?#()/tiko-mer", R"("/opt/it's;&|<>~*?#()/tiko-mer")"},
        {"/opt/tab\there/tiko-mer", R"("/opt/tab\there/tiko-mer")"},
        {"/opt/Zoë/ツール/tiko-mer", R"("/opt/Zoë/ツール/tiko-mer")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Quoting has to come first, since the backslashes it adds must themselves be escaped for
        // the file.
        const std::string value = escapeStringValue(quoteExecArgument(c.path));
        EXPECT_EQ(value, c.execValue);
        // The round trip must give back exactly one argument, equal to the path, whatever spaces
        // or shell characters it holds.
        const auto args = readExecArguments(value);
        ASSERT_TRUE(args.has_value());
        EXPECT_EQ(*args, std::vector<std::string>{c.path});
    }
}

TEST(DesktopEntryValue, ReadsOnlyTheMainGroupAndTrimsAroundEquals) {
    // Holds a commented-out key, blanks around an equals sign, a Windows line ending, a line
    // without an equals sign and a second group. Exec appears only in that second group, so
    // looking it up must find nothing.
    const std::string text = "# Hidden=true\n"
                             "[Desktop Entry]\n"
                             "Name = Tiko Mer \n"
                             "Hidden=false\r\n"
                             "NoEquals\n"
                             "[Desktop Action quit]\n"
                             "Exec=/bin/false\n";
    EXPECT_EQ(desktopEntryValue(text, "Name"), "Tiko Mer");
    EXPECT_EQ(desktopEntryValue(text, "Hidden"), "false");
    EXPECT_EQ(desktopEntryValue(text, "Exec"), std::nullopt);
    EXPECT_EQ(desktopEntryValue(text, "NoEquals"), std::nullopt);
    EXPECT_EQ(desktopEntryValue("", "Name"), std::nullopt);
}

} // namespace
