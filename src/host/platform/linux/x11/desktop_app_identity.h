#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tiko::platform::x11 {

// The identity of a desktop application, shared by the catalogue (its `id`) and the foreground
// probe (its `appId`), so that an exclusion "app:" + id picked from the catalogue matches the
// application's windows exactly. It is lower-cased and stays the same from run to run:
// - the real path of the program the entry's Exec line starts (symbolic links followed), when
//   that program is the one whose process owns the windows: /usr/bin/xterm, /usr/games/oneko;
// - "applications/" followed by the entry's desktop-file id, for example
//   applications/chromium.desktop or applications/org.mozilla.firefox.desktop, when the program
//   only starts another one: a script, or a launcher, shell or interpreter such as flatpak, sh
//   or python3 (which starts many applications, so its path would name none of them). The
//   desktop-file id is the freedesktop.org name of the application: it does not change when
//   the user copies the entry into their own folder to edit it.
// Nothing when the program is not installed (not found, not an executable file).
std::optional<std::string> desktopAppId(std::string_view program, std::string_view desktopFileId,
                                        const std::vector<std::filesystem::path>& searchPath);

// "applications/" + the lower-cased desktop-file id.
std::string desktopFileAppId(std::string_view desktopFileId);

} // namespace tiko::platform::x11
