// A tiny program with version information and one window, standing in for installed
// applications in the catalogue and foreground-window tests. Started with "--fullscreen TITLE"
// its window is a borderless popup over the whole primary monitor, as a game or slides show.
#include <cwchar>
#include <windows.h>

namespace {
LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}
} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.lpszClassName = L"TikoFakeApp";
    RegisterClassW(&wc);
    // The command line is the window title.
    static const wchar_t kFullscreen[] = L"--fullscreen ";
    const std::size_t flagLength = sizeof kFullscreen / sizeof kFullscreen[0] - 1;
    HWND window = nullptr;
    if (std::wcsncmp(commandLine, kFullscreen, flagLength) == 0) {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
        const RECT& r = info.rcMonitor;
        window = CreateWindowExW(0, wc.lpszClassName, commandLine + flagLength, WS_POPUP, r.left,
                                 r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                 instance, nullptr);
    } else {
        window = CreateWindowExW(0, wc.lpszClassName, commandLine, WS_OVERLAPPEDWINDOW, 10, 10, 200,
                                 120, nullptr, nullptr, instance, nullptr);
    }
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetTimer(window, 1, 60000, nullptr); // never outlive a test run by much
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER)
            break;
        DispatchMessageW(&msg);
    }
    return 0;
}
