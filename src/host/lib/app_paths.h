#pragma once

#include "base/result.h"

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

// Creates the data and state folders open to their owner only, and closes to others whatever
// an older version left in them (folders 755, files 644 under the usual umask), along with the
// instance folder when it lives elsewhere. Reports the first failure; the rest are still tried.
Status makeAppFoldersPrivate(const AppPaths& paths);

} // namespace tiko::host
