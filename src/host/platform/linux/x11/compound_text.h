#pragma once

#include <string>
#include <string_view>

namespace tiko::platform::x11 {

// Decodes a window property of type COMPOUND_TEXT to UTF-8. Legacy clients (xterm among them)
// set WM_NAME this way when a title is not plain ASCII: ISO 2022 text that starts with ASCII on
// the left half and ISO 8859-1 on the right, switches the right half to another ISO 8859 set
// with ESC - F, and embeds UTF-8 between ESC % G and ESC % @. The escape and direction
// sequences never reach the result; a character of a set not known here (the CJK sets, an
// extended segment) becomes U+FFFD, and control characters other than tab and line feed, which
// the encoding does not allow, are dropped.
std::string compoundTextToUtf8(std::string_view bytes);

// A property of type STRING: ISO 8859-1, one character per byte.
std::string latin1ToUtf8(std::string_view bytes);

} // namespace tiko::platform::x11
