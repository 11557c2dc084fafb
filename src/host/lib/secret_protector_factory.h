#pragma once

#include "app_paths.h"
#include "host/ai/keys/secret_protector.h"

#include <memory>

namespace tiko::host {

// How stored AI keys are protected at rest on this platform: DPAPI on Windows; on Linux the
// desktop's Secret Service, or a key file only the user can read, from the key store module in
// the program's module folder, loaded the first time a stored key is worked with. Cheap: it
// loads nothing. Needs the QCoreApplication to exist, to know where the program is.
std::unique_ptr<ai::SecretProtector> makeSecretProtector(const AppPaths& paths);

} // namespace tiko::host
