#pragma once

#include "app_paths.h"
#include "host/ai/keys/secret_protector.h"

#include <memory>

namespace tiko::host {

// How stored AI keys are protected at rest on this platform: DPAPI on Windows; the desktop's
// Secret Service, or a key file only the user can read, on Linux.
std::unique_ptr<ai::SecretProtector> makeSecretProtector(const AppPaths& paths);

} // namespace tiko::host
