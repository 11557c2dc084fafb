#pragma once

#include "base/result.h"

#include <filesystem>

// The per-user folders Windows designates for application data. The program's own folders are
// a subfolder named after the application identifier; nothing here creates them.
namespace tiko::platform::windows {

// FOLDERID_RoamingAppData, e.g. C:\Users\name\AppData\Roaming
Result<std::filesystem::path> roamingAppDataFolder();
// FOLDERID_LocalAppData, e.g. C:\Users\name\AppData\Local
Result<std::filesystem::path> localAppDataFolder();

// <roaming>\com.tiko.mer: the database, settings-side files and installed avatars.
Result<std::filesystem::path> appRoamingDataFolder();
// <local>\com.tiko.mer: data that should not follow the user to other machines.
Result<std::filesystem::path> appLocalDataFolder();

} // namespace tiko::platform::windows
