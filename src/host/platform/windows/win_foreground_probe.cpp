#include "win_foreground_probe.h"

#include "host/platform/windows/utf8.h"

#include <string>
#include <windows.h>

namespace tiko::platform::windows {

namespace {

constexpr DWORD kImagePathUnits = 1024;

bool isNetworkPath(const std::wstring& path) {
    return path.size() >= 2 && (path[0] == L'\\' || path[0] == L'/') &&
           (path[1] == L'\\' || path[1] == L'/');
}

} // namespace

std::wstring longPathOf(const std::wstring& path) {
    if (path.empty() || isNetworkPath(path)) {
        return path; // never touch a network share: it may stall or ask for credentials
    }
    const DWORD needed = GetLongPathNameW(path.c_str(), nullptr, 0);
    if (needed == 0) {
        return path;
    }
    std::wstring out(needed, L'\0');
    const DWORD written = GetLongPathNameW(path.c_str(), out.data(), needed);
    if (written == 0 || written >= needed) {
        return path;
    }
    out.resize(written);
    return out;
}

std::optional<activity::ForegroundWindow> WinForegroundProbe::read() {
    HWND window = GetForegroundWindow();
    if (window == nullptr) {
        return std::nullopt;
    }
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == 0) {
        return std::nullopt;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr) {
        return std::nullopt;
    }
    std::wstring image(kImagePathUnits, L'\0');
    DWORD units = kImagePathUnits;
    const BOOL ok = QueryFullProcessImageNameW(process, 0, image.data(), &units);
    CloseHandle(process);
    if (!ok || units == 0) {
        return std::nullopt;
    }
    image.resize(units);
    const std::string path = toUtf8(longPathOf(image));

    std::optional<std::string> title;
    const int length = GetWindowTextLengthW(window);
    if (length > 0) {
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        const int read = GetWindowTextW(window, text.data(), length + 1);
        if (read > 0) {
            text.resize(static_cast<std::size_t>(read));
            title = toUtf8(text);
        }
    }
    return activity::makeForegroundWindow(path, title, pid == GetCurrentProcessId());
}

} // namespace tiko::platform::windows
