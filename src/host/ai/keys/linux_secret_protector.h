#pragma once

#include "host/ai/keys/secret_protector.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace tiko::ai {

// Protects API keys on Linux with AES-256-GCM under a per-user master key. The master key is
// kept in the desktop's Secret Service when one runs; otherwise in a key file in the local data
// folder that only its owner may read. The protected text names which of the two holds the
// master key, so values stay readable when the Secret Service comes and goes.
class LinuxSecretProtector final : public SecretProtector {
public:
    // `localDataDir`: the per-user local (not roaming) data folder for the key file.
    explicit LinuxSecretProtector(std::filesystem::path localDataDir, bool useSecretService = true);

    Result<std::string> protect(const std::string& plain) override;
    std::optional<std::string> unprotect(const std::string& protectedText) override;

    std::filesystem::path keyFile() const { return localDataDir_ / "ai-key-store.key"; }

private:
    std::optional<std::string> secretServiceKey(bool create, std::string* error);
    std::optional<std::string> fileKey(bool create, std::string* error);

    std::filesystem::path localDataDir_;
    bool useSecretService_;
    std::mutex mutex_;
    std::optional<std::string> cachedServiceKey_;
    std::optional<std::string> cachedFileKey_;
};

} // namespace tiko::ai
