#pragma once

#include "host/ai/keys/secret_protector.h"

namespace tiko::platform::windows {

// Protects API keys with the user-scoped Data Protection API (CryptProtectData): only the same
// user on the same machine (or a domain-roamed profile with its master key) can read them.
class DpapiSecretProtector final : public ai::SecretProtector {
public:
    Result<std::string> protect(const std::string& plain) override;
    std::optional<std::string> unprotect(const std::string& protectedText) override;
};

} // namespace tiko::platform::windows
