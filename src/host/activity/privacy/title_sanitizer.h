#pragma once

#include <string>
#include <string_view>

namespace tiko::activity {

// Cleans a window title before it may leave the host: control, bidi and zero-width characters
// removed; single spaces; bearer tokens, private-key blocks, words shaped like keys or tokens
// and passwords on command lines redacted; card numbers, IBANs, social security numbers and
// balances replaced by "[redacted-number]"; home folders shown as "~" and prompts without the
// user's name; e-mail addresses redacted; query strings and "#" fragments dropped; at most 120
// characters. May return empty text.
std::string sanitizeTitle(std::string_view title);

} // namespace tiko::activity
