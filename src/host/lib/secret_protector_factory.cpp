#include "secret_protector_factory.h"

#ifdef _WIN32
#include "host/platform/windows/dpapi_secret_protector.h"
#else
#include "base/shared_module.h"
#include "host/ai/keys/on_demand_secret_protector.h"

#include <QCoreApplication>
#include <QFile>
#endif

namespace tiko::host {

#ifndef _WIN32
namespace {

// Beside the running executable, whichever of the programs it is (the companion or
// tiko-mer-invoke); empty when it is not known, so that no module is then taken from a folder
// relative to wherever the program was started.
std::filesystem::path programModuleFolder() {
    const QString program = QCoreApplication::applicationFilePath();
    if (program.isEmpty()) {
        return {};
    }
    const std::filesystem::path path(QFile::encodeName(program).toStdString());
    return path.is_absolute() ? moduleFolderFor(path) : std::filesystem::path();
}

} // namespace
#endif

std::unique_ptr<ai::SecretProtector> makeSecretProtector(const AppPaths& paths) {
#ifdef _WIN32
    (void)paths;
    return std::make_unique<platform::windows::DpapiSecretProtector>();
#else
    return std::make_unique<ai::OnDemandSecretProtector>(programModuleFolder(), paths.localData);
#endif
}

} // namespace tiko::host
