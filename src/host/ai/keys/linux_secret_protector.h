#pragma once

#include "host/ai/keys/secret_protector.h"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace tiko::ai {

// Protects API keys on Linux with AES-256-GCM under a per-user master key. The master key is
// kept in the desktop's Secret Service when one runs; otherwise in a key file in the local data
// folder that only its owner may read. The protected text names which of the two holds the
// master key, so values stay readable when the Secret Service comes and goes.
//
// A Secret Service that waits for a prompt nobody can answer would hold its caller forever, so
// every call to it has a time limit. Once a call has run out of time the service is not asked
// again in this run: new keys go to the key file, as when no service runs, and keys kept in the
// service fail at once with the reason instead of each waiting as long again. Calls take turns,
// so at most one thread is ever waiting on the service.
class LinuxSecretProtector final : public SecretProtector {
public:
    static constexpr std::chrono::milliseconds kDefaultServiceLimit{10'000};

    // `localDataDir`: the per-user local (not roaming) data folder for the key file;
    // `serviceLimit`: how long one Secret Service call may take.
    explicit LinuxSecretProtector(std::filesystem::path localDataDir, bool useSecretService = true,
                                  std::chrono::milliseconds serviceLimit = kDefaultServiceLimit);

    Result<std::string> protect(const std::string& plain) override;
    std::optional<std::string> unprotect(const std::string& protectedText) override;
    // Fails once the Secret Service has not answered within its limit.
    Status available() override;

    std::filesystem::path keyFile() const { return localDataDir_ / "ai-key-store.key"; }

private:
    std::optional<std::string> secretServiceKey(bool create, std::string* error);
    std::optional<std::string> fileKey(bool create, std::string* error);

    std::filesystem::path localDataDir_;
    bool useSecretService_;
    std::chrono::milliseconds serviceLimit_;
    std::mutex mutex_;
    // Why the Secret Service is no longer asked; empty while it is.
    std::string serviceStalled_;
    std::optional<std::string> cachedServiceKey_;
    std::optional<std::string> cachedFileKey_;
};

} // namespace tiko::ai
