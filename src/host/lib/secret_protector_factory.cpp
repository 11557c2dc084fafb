/*
 * Chooses the secret protector at compile time: the Windows one takes no paths, the other is built
 * from the running program's module folder and the local data folder.
 */
#include "secret_protector_factory.h"

#ifdef _WIN32
#include "host/platform/windows/dpapi_secret_protector.h"
#else
#include "base/program_module_folder.h"
#include "host/ai/keys/on_demand_secret_protector.h"
#endif

namespace tiko::host {

std::unique_ptr<ai::SecretProtector> makeSecretProtector(const AppPaths& paths) {
#ifdef _WIN32
    (void)paths;
    return std::make_unique<platform::windows::DpapiSecretProtector>();
#else
    return std::make_unique<ai::OnDemandSecretProtector>(runningProgramModuleFolder(),
                                                         paths.localData);
#endif
}

} // namespace tiko::host
