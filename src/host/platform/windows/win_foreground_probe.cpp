/*
 * Answers two questions about the window in front: which program it belongs to, and which display
 * it fills. Each call queries the system afresh and keeps nothing. The window or its process can
 * vanish between steps, so a failed step ends in no answer; only a missing title is tolerated.
 */
#include "win_foreground_probe.h"

#include "host/platform/windows/utf8.h"

#include <string>
#include <string_view>
#include <windows.h>

namespace tiko::platform::windows {

namespace {

// Counted in UTF-16 units. A longer image path makes the query fail, and read() then gives
// nothing.
constexpr DWORD kImagePathUnits = 1024;

bool isNetworkPath(const std::wstring& path) {
    return path.size() >= 2 && (path[0] == L'\\' || path[0] == L'/') &&
           (path[1] == L'\\' || path[1] == L'/');
}

// The desktop behind all windows: it has the foreground when the user clicks on it, and it is
// as large as its monitor.
bool isDesktop(HWND window) {
    if (window == GetShellWindow() || window == GetDesktopWindow()) {
        return true;
    }
    // Sixteen units hold either seven-letter name and its NUL; a longer class name is cut to 15
    // and cannot match.
    wchar_t name[16] = {};
    const int length = GetClassNameW(window, name, 16);
    const std::wstring_view windowClass(name, length > 0 ? static_cast<std::size_t>(length) : 0);
    return windowClass == L"Progman" || windowClass == L"WorkerW";
}

// right and bottom lie just outside the rectangle, so left 1920 and right 3840 give a width of
// 1920.
activity::DisplayRect displayRect(const RECT& r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

} // namespace

std::wstring longPathOf(const std::wstring& path) {
    if (path.empty() || isNetworkPath(path)) {
        return path; // never touch a network share: it may stall or ask for credentials
    }
    // Without a buffer the API returns the size including the NUL, and on success the length
    // without it. For the eight characters of C:\a.txt that is 9, then 8, so written >= needed
    // means the result did not fit.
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
    // The limited right is granted for more processes than full query access, elevated ones among
    // them.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr) {
        return std::nullopt;
    }
    std::wstring image(kImagePathUnits, L'\0');
    // Holds the capacity going in and the length without the NUL coming out.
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
        // The extra unit is for the NUL. The reported length may exceed the real text, so the
        // string is cut to what was read.
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        const int read = GetWindowTextW(window, text.data(), length + 1);
        if (read > 0) {
            text.resize(static_cast<std::size_t>(read));
            title = toUtf8(text);
        }
    }
    return activity::makeForegroundWindow(path, title, pid == GetCurrentProcessId());
}

std::optional<activity::DisplayRect> WinForegroundProbe::fullscreenDisplay() {
    HWND window = GetForegroundWindow();
    if (window == nullptr || isDesktop(window)) {
        return std::nullopt;
    }
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == GetCurrentProcessId()) {
        return std::nullopt;
    }
    RECT frame{};
    // DEFAULTTONULL gives null for a window that is on no monitor, where the other modes would
    // pick one.
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONULL);
    MONITORINFO info{};
    // The API requires the size to be set before the call.
    info.cbSize = sizeof info;
    if (!GetWindowRect(window, &frame) || monitor == nullptr || !GetMonitorInfoW(monitor, &info)) {
        return std::nullopt;
    }
    // rcMonitor is the whole monitor, including the taskbar's area, unlike the work area.
    return activity::displayFilledBy({displayRect(frame)}, {displayRect(info.rcMonitor)});
}

} // namespace tiko::platform::windows
