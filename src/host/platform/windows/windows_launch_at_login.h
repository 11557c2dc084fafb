#pragma once

#include "host/app_identity.h"
#include "host/platform/launch_at_login.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tiko::platform::windows {

// Where the login entry lives, as key paths under HKEY_CURRENT_USER (UTF-8). The defaults are
// the keys Windows reads at logon; tests point them at a scratch key.
struct RunKeyLocation {
    std::string runKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
    // Where Explorer and Task Manager record whether the user allowed each Run entry.
    std::string approvedKey =
        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
    std::string valueName = identity::kProductName;
};

// Starts the program at logon through a value in the current user's Run key.
class WindowsLaunchAtLogin final : public LaunchAtLogin {
public:
    // executable: absolute path of the program to start (build it from a wide string; a narrow
    // std::string is read in the ANSI code page, not UTF-8); arguments: appended after it, each
    // preceded by one space (the product configures none).
    explicit WindowsLaunchAtLogin(std::filesystem::path executable,
                                  std::vector<std::wstring> arguments = {},
                                  RunKeyLocation location = {});

    // Writes the Run value and, where Explorer keeps approvals, marks it approved.
    Status enable() override;
    // Removes the Run value and its approval record; a missing value is not an error.
    Status disable() override;
    // True when the Run value exists and the user has not switched it off in Task Manager.
    Result<bool> isEnabled() override;

    // The data written to the Run value: the executable path in double quotes (unquoted, a path
    // with spaces such as C:\Program Files\... could start C:\Program.exe), one space, then the
    // arguments joined by spaces.
    std::wstring commandLine() const;

private:
    std::filesystem::path executable_;
    std::vector<std::wstring> arguments_;
    RunKeyLocation location_;
};

// Full path of the running executable (GetModuleFileNameW), for the constructor above.
Result<std::filesystem::path> runningExecutablePath();

} // namespace tiko::platform::windows
