#pragma once

#include <string>
#include <string_view>

namespace tiko::activity {

// Cleans a window title before it may leave the host: single spaces; bearer tokens, words shaped
// like keys or tokens, and e-mail addresses redacted; query strings and "#" fragments dropped;
// at most 120 characters. May return empty text.
std::string sanitizeTitle(std::string_view title);

} // namespace tiko::activity
