/*
 * Picks the launch-at-login implementation at compile time and ties it to the running executable's
 * path.
 */
#include "launch_at_login_factory.h"

#include <QCoreApplication>

#ifdef _WIN32
#include "host/platform/windows/windows_launch_at_login.h"
#else
#include "host/platform/linux/xdg_autostart.h"
#endif

namespace tiko::host {

std::unique_ptr<platform::LaunchAtLogin> makeLaunchAtLogin(const AppPaths& paths) {
    // Qt knows this path only once the application object exists, so the factory must be called
    // after that.
    const std::filesystem::path executable(
        QCoreApplication::applicationFilePath().toStdU16String());
#ifdef _WIN32
    return std::make_unique<platform::windows::WindowsLaunchAtLogin>(executable);
#else
    return std::make_unique<platform::xdg::XdgAutostartLaunchAtLogin>(paths.configHome, executable);
#endif
}

} // namespace tiko::host
