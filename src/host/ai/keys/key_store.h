#pragma once

#include "base/result.h"
#include "host/ai/ai_types.h"
#include "host/ai/keys/secret_protector.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tiko::ai {

struct AiKeyStatus {
    bool hasKey = false;
    std::optional<std::string> maskedTail;
};

// "••••" followed by the last four characters of a key longer than four characters.
std::string maskedTail(const std::string& key);

// The user's API keys in "ai-secrets.json": one protected value per provider id. Every
// operation reads the whole file and writes it back whole; writers in this process take
// turns.
class KeyStore {
public:
    KeyStore(std::filesystem::path appDataDir, SecretProtector& protector);

    // The usable key (trimmed, non-empty) or nothing. A value that cannot be unprotected
    // counts as no key.
    Result<std::optional<std::string>> readKey(AiProviderId provider) const;
    Result<AiKeyStatus> status(AiProviderId provider) const;
    Result<AiKeyStatus> save(AiProviderId provider, const std::string& apiKey);
    Result<AiKeyStatus> clear(AiProviderId provider);

    std::filesystem::path file() const { return dir_ / "ai-secrets.json"; }

private:
    std::filesystem::path dir_;
    SecretProtector& protector_;
};

} // namespace tiko::ai
