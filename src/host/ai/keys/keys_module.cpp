// The key store module: the Linux key protection, loaded by OnDemandSecretProtector.
#include "host/ai/keys/keys_module.h"

#include "base/shared_module.h"
#include "host/ai/keys/linux_secret_protector.h"

#include <type_traits>

TIKO_DEFINE_MODULE_BUILD

TIKO_MODULE_EXPORT tiko::ai::SecretProtector*
tiko_keys_make_protector(const std::filesystem::path::value_type* localDataDir) {
    // Nothing may be thrown across the C boundary.
    try {
        return new tiko::ai::LinuxSecretProtector(std::filesystem::path(localDataDir));
    } catch (...) {
        return nullptr;
    }
}

// The program calls through this type: a change on either side fails the build here.
static_assert(std::is_same_v<decltype(&tiko_keys_make_protector), tiko::ai::MakeProtectorFn>);
