#pragma once

#include <string>
#include <string_view>

namespace tiko::activity {

// Replaces what is shaped like a credential in one word (no spaces) by "[redacted]": JSON Web
// Tokens, API keys with a well-known prefix (sk-, ghp_, github_pat_, xoxb-, AKIA, ...) and the
// value after "password=", "passwd=", "token=" or "secret=". Everything else stays as it is.
std::string redactSecretsInWord(std::string_view word);

} // namespace tiko::activity
