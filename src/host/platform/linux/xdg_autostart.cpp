#include "host/platform/linux/xdg_autostart.h"

#include "base/atomic_file.h"
#include "base/private_files.h"
#include "host/app_identity.h"
#include "host/platform/linux/desktop_entry.h"

#include <system_error>
#include <utility>

namespace tiko::platform::xdg {
namespace fs = std::filesystem;

XdgAutostartLaunchAtLogin::XdgAutostartLaunchAtLogin(fs::path configHome, fs::path executable,
                                                     std::string icon)
    : configHome_(std::move(configHome))
    , executable_(std::move(executable))
    , icon_(std::move(icon)) {}

fs::path XdgAutostartLaunchAtLogin::entryPath() const {
    return configHome_ / "autostart" / (std::string(identity::kAppIdentifier) + ".desktop");
}

std::string XdgAutostartLaunchAtLogin::entryText() const {
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n";
    text += "Name=" + escapeStringValue(identity::kProductName) + "\n";
    text += "Comment=" + escapeStringValue(identity::kDescription) + "\n";
    // Two layers, inner first: quoting for the Exec command line, then the escaping that applies
    // to string values. A reader of the entry undoes them in the opposite order.
    text += "Exec=" + escapeStringValue(quoteExecArgument(executable_.string())) + "\n";
    if (!icon_.empty()) {
        text += "Icon=" + escapeStringValue(icon_) + "\n";
    }
    text += "Terminal=false\n"
            "X-GNOME-Autostart-enabled=true\n";
    return text;
}

Status XdgAutostartLaunchAtLogin::enable() {
    // A relative Exec would be looked up on the session's PATH, not where the program lives.
    if (!executable_.is_absolute()) {
        return Status::failure("The program's path is not absolute: " + executable_.string());
    }
    // A missing autostart folder is made private like any folder we make; an existing one is
    // the desktop's and keeps its mode. The entry itself is written 0600: the session reads it
    // as this user, and nobody else needs to know what starts with it.
    if (Status made = createPrivateFolders(entryPath().parent_path()); !made) {
        return Status::failure("Could not create the autostart folder: " + made.error());
    }
    const Status written = writeFileAtomically(entryPath(), entryText());
    if (!written) {
        return Status::failure("Could not write the autostart entry: " + written.error());
    }
    return {};
}

Status XdgAutostartLaunchAtLogin::disable() {
    std::error_code ec;
    // remove() returns false without setting ec when the file is missing, so ec alone marks a real
    // failure.
    fs::remove(entryPath(), ec);
    if (ec) {
        return Status::failure("Could not remove the autostart entry: " + ec.message());
    }
    return {};
}

Result<bool> XdgAutostartLaunchAtLogin::isEnabled() {
    std::error_code ec;
    const bool exists = fs::exists(entryPath(), ec);
    if (ec) {
        return Result<bool>::failure("Could not read the autostart entry: " + ec.message());
    }
    // No entry simply means off, and this check keeps the read below from reporting it as an
    // error.
    if (!exists) {
        return false;
    }
    const auto text = readWholeFile(entryPath());
    if (!text) {
        return Result<bool>::failure("Could not read the autostart entry: " + text.error());
    }
    // Either key alone is enough to turn the entry off.
    const bool hidden = desktopEntryValue(text.value(), "Hidden") == "true";
    const bool switchedOff =
        desktopEntryValue(text.value(), "X-GNOME-Autostart-enabled") == "false";
    return !hidden && !switchedOff;
}

} // namespace tiko::platform::xdg
