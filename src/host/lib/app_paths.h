#pragma once

#include <filesystem>

namespace tiko::host {

// The per-user folders of the program.
struct AppPaths {
    // "companion.db", "ai-usage.json", "avatars", "avatar-poses", ".migrated".
    std::filesystem::path appData;
    // Machine-local state: the "logs" folder and anything that must not roam.
    std::filesystem::path localData;
    std::filesystem::path logFile;
    // Where the single-instance guard lives: private to this user.
    std::filesystem::path instanceDir;
    // The user's configuration home (XDG autostart entries on Linux).
    std::filesystem::path configHome;

    std::filesystem::path database() const { return appData / "companion.db"; }
};

// Resolves the folders from the platform's conventions: on Windows the roaming and local
// application data folders; on Linux the XDG data, state, runtime and config homes.
AppPaths resolveAppPaths();

} // namespace tiko::host
