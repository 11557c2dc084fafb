#pragma once

#include "host/ai/keys/secret_protector.h"

#include <filesystem>

namespace tiko::ai {

// What the program and its key store module ("tiko-mer-keys", keys_module.cpp) agree on. The
// module holds the Linux key protection, so that the Secret Service and crypto libraries are
// only mapped once a stored key is worked with.
inline constexpr const char* kKeysModuleName = "tiko-mer-keys";

// Makes the module's protector with its key file under the local data folder `localDataDir`;
// nullptr when it cannot. The caller owns the protector and deletes it through its virtual
// destructor, which is the module's own, so the memory is freed where it was allocated.
inline constexpr const char* kMakeProtectorSymbol = "tiko_keys_make_protector";
using MakeProtectorFn = SecretProtector* (*)(const std::filesystem::path::value_type* localDataDir);

} // namespace tiko::ai
