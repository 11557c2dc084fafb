#include "launch_at_login_factory.h"

#include "base/program_module_folder.h"
#include "host/app_identity.h"

#ifdef _WIN32
#include "host/platform/windows/windows_launch_at_login.h"
#else
#include "host/platform/linux/xdg_autostart.h"
#endif

namespace tiko::host {

std::unique_ptr<platform::LaunchAtLogin> makeLaunchAtLogin([[maybe_unused]] const AppPaths& paths) {
    // Taken once, at start: the path stays that of the installed program when a package
    // upgrade replaces the file under the running copy.
    const std::filesystem::path executable = runningProgramPath();
#ifdef _WIN32
    return std::make_unique<platform::windows::WindowsLaunchAtLogin>(executable);
#else
    // The icon by its theme name, as the installed desktop entry names it.
    return std::make_unique<platform::xdg::XdgAutostartLaunchAtLogin>(paths.configHome, executable,
                                                                      identity::kAppIdentifier);
#endif
}

} // namespace tiko::host
