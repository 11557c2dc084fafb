/*
 * Works out the user's folders, then creates them and closes them to others. resolveAppPaths only
 * computes paths, so the single-instance guard can have its folder before anything is written;
 * makeAppFoldersPrivate takes that result and does the work on disk, carrying on past a failure.
 */
#include "app_paths.h"

#include "base/private_files.h"
#include "host/app_identity.h"

#include <QDir>
#include <QStandardPaths>
#include <QString>
#include <vector>

#ifdef _WIN32
#include "host/platform/windows/known_folders.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tiko::host {
namespace fs = std::filesystem;

namespace {

fs::path toPath(const QString& s) {
    return fs::path(s.toStdU16String());
}

#ifndef _WIN32
// An unset, empty or relative variable gives the fallback: with home /home/ana and no
// XDG_STATE_HOME, the state home is /home/ana/.local/state.
fs::path xdgHome(const char* variable, const char* fallbackUnderHome) {
    const QString value = qEnvironmentVariable(variable);
    // Relative values are invalid by the XDG rules and must be ignored.
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) {
        return toPath(value);
    }
    return toPath(QDir::homePath()) / fallbackUnderHome;
}

// The runtime folder is private to the user only when it is ours and closed to everyone else.
bool isPrivateRuntimeDir(const fs::path& dir) {
    struct stat st {};
    // st is read only once stat has succeeded. The mask 077 keeps the group and other bits: mode
    // 0700 leaves 0 and passes, 0750 leaves 050 and fails.
    return !dir.empty() && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}
#endif

} // namespace

AppPaths resolveAppPaths() {
    AppPaths p;
    const fs::path id = identity::kAppIdentifier;
#ifdef _WIN32
    const auto roaming = platform::windows::roamingAppDataFolder();
    const auto local = platform::windows::localAppDataFolder();
    p.appData = (roaming ? roaming.value() : toPath(qEnvironmentVariable("APPDATA"))) / id;
    p.localData = (local ? local.value() : toPath(qEnvironmentVariable("LOCALAPPDATA"))) / id;
    p.instanceDir = p.localData;
    p.configHome = p.appData;
#else
    p.appData = toPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) / id;
    p.localData = xdgHome("XDG_STATE_HOME", ".local/state") / id;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    p.instanceDir = !runtime.isEmpty() && isPrivateRuntimeDir(toPath(runtime))
                        ? toPath(runtime) / id
                        : p.localData / "instance";
    // The program's id is not added: other programs share this folder, so makeAppFoldersPrivate
    // must leave it alone.
    p.configHome = xdgHome("XDG_CONFIG_HOME", ".config");
#endif
    p.logFile = p.localData / "logs" / (std::string(identity::kProductName) + ".log");
    return p;
}

Status makeAppFoldersPrivate(const AppPaths& paths) {
    Status first;
    // Takes a failure only while first still holds success, so later ones are dropped.
    auto keepFirst = [&first](Status done) {
        if (!done && first) {
            first = std::move(done);
        }
    };
    std::vector<fs::path> roots = {paths.appData, paths.localData};
    // Compares names without touching the disk: /s/app/instance against /s/app gives "instance"
    // and counts as under, /run/app gives "../../run/app" and does not. Equal paths give "." and
    // count too, as on Windows.
    const auto under = [](const fs::path& inner, const fs::path& outer) {
        const auto rel = inner.lexically_relative(outer);
        return !rel.empty() && *rel.begin() != "..";
    };
    if (!under(paths.instanceDir, paths.localData)) {
        roots.push_back(paths.instanceDir);
    }
    for (const auto& root : roots) {
        keepFirst(createPrivateFolders(root));
        keepFirst(makeTreePrivate(root));
    }
    return first;
}

} // namespace tiko::host
