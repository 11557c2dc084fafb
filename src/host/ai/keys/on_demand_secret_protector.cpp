#include "on_demand_secret_protector.h"

#include "host/ai/keys/keys_module.h"

#include <utility>

namespace tiko::ai {

namespace fs = std::filesystem;

OnDemandSecretProtector::OnDemandSecretProtector(fs::path moduleFolder, fs::path localDataDir)
    : moduleFolder_(std::move(moduleFolder))
    , localDataDir_(std::move(localDataDir)) {}

OnDemandSecretProtector::~OnDemandSecretProtector() = default;

void OnDemandSecretProtector::load() {
    auto module = SharedModule::open(moduleFolder_, kKeysModuleName);
    if (!module) {
        loadError_ = module.error();
        return;
    }
    const auto make = module->entry<MakeProtectorFn>(kMakeProtectorSymbol);
    if (!make) {
        loadError_ = make.error();
        return;
    }
    std::unique_ptr<SecretProtector> made(make.value()(localDataDir_.c_str()));
    if (!made) {
        loadError_ = "its protector could not be made";
        return;
    }
    module_ = std::move(module.value());
    protector_ = std::move(made);
}

Result<SecretProtector*> OnDemandSecretProtector::loaded() {
    // call_once also orders the first load before every later read of its outcome.
    std::call_once(loadOnce_, [this] { load(); });
    if (!protector_) {
        return Result<SecretProtector*>::failure("The key store is not available: " + loadError_);
    }
    return protector_.get();
}

Result<std::string> OnDemandSecretProtector::protect(const std::string& plain) {
    auto protector = loaded();
    if (!protector) {
        return Result<std::string>::failure(protector.error());
    }
    return protector.value()->protect(plain);
}

std::optional<std::string> OnDemandSecretProtector::unprotect(const std::string& protectedText) {
    auto protector = loaded();
    if (!protector) {
        return std::nullopt;
    }
    return protector.value()->unprotect(protectedText);
}

Status OnDemandSecretProtector::available() {
    auto protector = loaded();
    if (!protector) {
        return Status::failure(protector.error());
    }
    return protector.value()->available();
}

} // namespace tiko::ai
