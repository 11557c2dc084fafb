#pragma once

#include "base/result.h"

#include <string>
#include <string_view>

namespace tiko::avatars {

// The identifier rule for avatar folder names, built-in keys, pack ids and image slots: trimmed
// of white space, 1-64 bytes of ASCII letters, digits, "-" and "_". Names Windows keeps for
// devices ("CON", "lpt1", ...) are refused on every platform, so a folder made on one system
// can be copied to another. Gives the trimmed text.
Result<std::string> validate_avatar_id(std::string_view text);

// The text enclosed in double quotes, as messages name ids and slots.
std::string inQuotes(std::string_view text);

} // namespace tiko::avatars
