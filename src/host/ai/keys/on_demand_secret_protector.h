#pragma once

#include "base/shared_module.h"
#include "host/ai/keys/secret_protector.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace tiko::ai {

// The key protection of the key store module (keys_module.h), loaded the first time a key is
// protected or unprotected: a run that never touches a stored key never maps the module nor the
// Secret Service and crypto libraries behind it. Making one costs nothing. When the module
// cannot be loaded, every operation fails with the same reason for the rest of the run.
class OnDemandSecretProtector final : public SecretProtector {
public:
    // `moduleFolder`: the program's module folder, empty when it is not known (then no module is
    // looked for anywhere); `localDataDir`: where the module's protector keeps its key file.
    OnDemandSecretProtector(std::filesystem::path moduleFolder, std::filesystem::path localDataDir);
    ~OnDemandSecretProtector() override;

    Result<std::string> protect(const std::string& plain) override;
    std::optional<std::string> unprotect(const std::string& protectedText) override;
    Status available() override;

private:
    // The module's protector, loading the module on the first call.
    Result<SecretProtector*> loaded();
    void load();

    const std::filesystem::path moduleFolder_;
    const std::filesystem::path localDataDir_;
    std::once_flag loadOnce_;
    // Declared before protector_, so that the module outlives the protector it made.
    SharedModule module_;
    std::unique_ptr<SecretProtector> protector_;
    std::string loadError_;
};

} // namespace tiko::ai
