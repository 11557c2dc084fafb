/*
 * Asks the shell for a per-user folder and, for the program's own folders, appends the application
 * identifier. A failed lookup passes through unchanged, so the caller still learns which folder
 * could not be found.
 */
#include "host/platform/windows/known_folders.h"

#include "host/app_identity.h"
#include "host/platform/windows/win_error.h"

// windows.h first: the shell headers rely on its definitions.
// clang-format off
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
// clang-format on

namespace tiko::platform::windows {
namespace fs = std::filesystem;
namespace {

Result<fs::path> knownFolder(REFKNOWNFOLDERID id, const char* what) {
    PWSTR raw = nullptr;
    const HRESULT hr = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &raw);
    if (FAILED(hr)) {
        // The buffer has to be released on failure too; CoTaskMemFree accepts null.
        CoTaskMemFree(raw);
        // The cast keeps the bits of the signed HRESULT, so 0x80070002 is looked up as exactly
        // that code.
        return Result<fs::path>::failure(std::string("Could not find the ") + what +
                                         " folder: " + systemErrorText(static_cast<DWORD>(hr)));
    }
    // The path copies the text, so the buffer can go right after.
    fs::path folder(raw);
    CoTaskMemFree(raw);
    return folder;
}

Result<fs::path> appFolderUnder(Result<fs::path> base) {
    if (!base) {
        return base;
    }
    return base.value() / identity::kAppIdentifier;
}

} // namespace

Result<fs::path> roamingAppDataFolder() {
    return knownFolder(FOLDERID_RoamingAppData, "roaming application data");
}

Result<fs::path> localAppDataFolder() {
    return knownFolder(FOLDERID_LocalAppData, "local application data");
}

Result<fs::path> appRoamingDataFolder() {
    return appFolderUnder(roamingAppDataFolder());
}

Result<fs::path> appLocalDataFolder() {
    return appFolderUnder(localAppDataFolder());
}

} // namespace tiko::platform::windows
