#pragma once

#include <string>
#include <string_view>

namespace tiko {

// Text that may come from outside (a window title, a provider's error, a file name) made safe
// for a line of a log: line breaks and every other control character are written as escapes
// ("\n", "\r", "\t", "\x1b", "\u0085", "\u2028"), so the text can neither end its record early
// nor start a record of its own. Everything else is kept byte for byte, backslashes too, so
// applying it twice gives the same line.
std::string printableLine(std::string_view text);

} // namespace tiko
