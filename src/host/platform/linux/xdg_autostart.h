#pragma once

#include "host/platform/launch_at_login.h"

#include <filesystem>
#include <string>

namespace tiko::platform::xdg {

// Starts the program at login through an XDG autostart entry,
// <config home>/autostart/com.tiko.mer.desktop, which desktop environments that follow the
// freedesktop.org autostart rules (GNOME, KDE, Xfce, LXQt, ...) run when the session starts.
class XdgAutostartLaunchAtLogin final : public LaunchAtLogin {
public:
    // configHome: $XDG_CONFIG_HOME, or ~/.config when that is unset or not absolute.
    // executable: absolute path of the program. icon: an icon name or path, or empty for none.
    XdgAutostartLaunchAtLogin(std::filesystem::path configHome, std::filesystem::path executable,
                              std::string icon = {});

    // Writes the whole entry, replacing one the user may have switched off.
    Status enable() override;
    // Removes the entry; a missing entry is not an error.
    Status disable() override;
    // True when the entry exists and the user has not switched it off (Hidden=true or
    // X-GNOME-Autostart-enabled=false, as session settings tools write).
    Result<bool> isEnabled() override;

    std::filesystem::path entryPath() const;
    // The file's full text.
    std::string entryText() const;

private:
    std::filesystem::path configHome_;
    std::filesystem::path executable_;
    std::string icon_;
};

} // namespace tiko::platform::xdg
