/*
 * Quotes and escapes values for desktop entry files, and finds a raw value in such a file's text.
 * For an Exec argument the quoting comes first and the string escaping second, so one backslash
 * becomes two and then four. Reading undoes neither step.
 */
#include "host/platform/linux/desktop_entry.h"

namespace tiko::platform::xdg {
namespace {

std::string_view trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && isSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

} // namespace

// For example, 50% $x becomes "50%% \$x". An empty argument becomes a pair of quotes, so it still
// counts as an argument.
std::string quoteExecArgument(std::string_view argument) {
    std::string out = "\"";
    for (const char c : argument) {
        switch (c) {
        case '"':
        case '`':
        case '$':
        case '\\':
            out += '\\';
            out += c;
            break;
        case '%':
            out += "%%";
            break;
        default:
            out += c;
        }
    }
    out += '"';
    return out;
}

std::string escapeStringValue(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case ' ':
            // Only the first space needs this: the "\s" then shields those after it from trimming.
            out += i == 0 ? "\\s" : " ";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::optional<std::string> desktopEntryValue(std::string_view fileText, std::string_view key) {
    bool inMainGroup = false;
    while (!fileText.empty()) {
        const auto end = fileText.find('\n');
        const std::string_view line = trim(fileText.substr(0, end));
        // A last line without a newline empties the text, which ends the loop.
        fileText = end == std::string_view::npos ? std::string_view() : fileText.substr(end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            // Any other group header switches matching off, so an Exec key in an action group is
            // not taken for the main one.
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const auto eq = line.find('=');
        if (!inMainGroup || eq == std::string_view::npos) {
            continue;
        }
        // The whole key must match, so "Name[de]" does not answer for "Name". The split is at the
        // first '=', which leaves later ones in the value.
        if (trim(line.substr(0, eq)) == key) {
            return std::string(trim(line.substr(eq + 1)));
        }
    }
    return std::nullopt;
}

} // namespace tiko::platform::xdg
