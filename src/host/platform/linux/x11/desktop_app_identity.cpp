#include "desktop_app_identity.h"

#include "base/unicode/unicode_text.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace tiko::platform::x11 {

namespace fs = std::filesystem;

namespace {

// Programs that only start another program, by file name without a trailing version
// (python3.11 is python, wine64 is wine).
constexpr std::array<std::string_view, 15> kStarterPrograms = {
    "flatpak", "snap", "firejail", "gtk-launch", "sh",   "bash",      "dash", "zsh",
    "python",  "perl", "ruby",     "node",       "java", "mono-sgen", "wine"};

bool isExecutableFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

bool isScript(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    char magic[2] = {};
    return in.read(magic, 2) && magic[0] == '#' && magic[1] == '!';
}

bool isStarterProgram(const fs::path& path) {
    std::string name = path.filename().string();
    while (!name.empty() && ((name.back() >= '0' && name.back() <= '9') || name.back() == '.')) {
        name.pop_back();
    }
    return std::find(kStarterPrograms.begin(), kStarterPrograms.end(), name) !=
           kStarterPrograms.end();
}

// The real executable file a program name or path stands for.
std::optional<fs::path> resolveProgram(std::string_view program,
                                       const std::vector<fs::path>& searchPath) {
    if (program.empty())
        return std::nullopt;
    std::optional<fs::path> found;
    if (program.find('/') != std::string_view::npos) {
        if (fs::path(program).is_absolute() && isExecutableFile(program))
            found = fs::path(program);
    } else {
        for (const auto& dir : searchPath) {
            if (isExecutableFile(dir / program)) {
                found = dir / program;
                break;
            }
        }
    }
    if (!found)
        return std::nullopt;
    std::error_code ec;
    fs::path real = fs::canonical(*found, ec);
    if (ec || !isExecutableFile(real))
        return std::nullopt;
    return real;
}

} // namespace

std::string desktopFileAppId(std::string_view desktopFileId) {
    return "applications/" + text::toLower(desktopFileId);
}

std::optional<std::string> desktopAppId(std::string_view program, std::string_view desktopFileId,
                                        const std::vector<fs::path>& searchPath) {
    const auto real = resolveProgram(program, searchPath);
    if (!real)
        return std::nullopt;
    if (isScript(*real) || isStarterProgram(*real))
        return desktopFileAppId(desktopFileId);
    return text::toLower(real->string());
}

} // namespace tiko::platform::x11
