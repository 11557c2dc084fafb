#pragma once

#include <string>
#include <string_view>

namespace tiko::activity {

// Replaces what is shaped like a credential in one word (no spaces) by "[redacted]": JSON Web
// Tokens, API keys with a well-known prefix (sk-, ghp_, github_pat_, xoxb-, AKIA, sk_live_,
// glpat-, npm_, ...), the value after "password=", "passwd=", "token=", "secret=" and the like,
// the user and password in "scheme://user:password@host", the secret part of Slack and Discord
// webhook addresses, AWS secret access keys, and any other run of 20 or more characters that
// reads like a random key (mixed-case letters and digits, high entropy). Everything else stays
// as it is.
std::string redactSecretsInWord(std::string_view word);

} // namespace tiko::activity
