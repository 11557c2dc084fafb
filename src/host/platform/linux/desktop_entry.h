#pragma once

#include <optional>
#include <string>
#include <string_view>

// Writing and reading freedesktop.org desktop entry files (.desktop).
namespace tiko::platform::xdg {

// One argument of an Exec key, before the file's own string escaping: wrapped in double quotes,
// with '"', '`', '$' and '\' escaped by a backslash and '%' doubled so it is not a field code.
std::string quoteExecArgument(std::string_view argument);

// A value of type string as it is written into the file: backslash, newline, tab and carriage
// return escaped, and a leading space kept as "\s" (readers trim spaces around the '=').
std::string escapeStringValue(std::string_view value);

// The raw value of `key` in the [Desktop Entry] group of a file's text, spaces around the '='
// trimmed; nothing when the key is absent.
std::optional<std::string> desktopEntryValue(std::string_view fileText, std::string_view key);

} // namespace tiko::platform::xdg
