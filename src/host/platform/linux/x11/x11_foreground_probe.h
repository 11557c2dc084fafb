#pragma once

#include "desktop_app_catalogue.h"
#include "desktop_entry_cache.h"
#include "host/activity/foreground_window.h"

#include <optional>
#include <string>

namespace tiko::platform::x11 {

// Reads the active window through the EWMH properties of an X server: _NET_ACTIVE_WINDOW on
// the root, the window's _NET_WM_PID, the process image from /proc/PID/exe, and the title from
// _NET_WM_NAME or else WM_NAME. The window is then matched to its desktop entry (by executable
// path or WM_CLASS, window_app_match.h), whose id and Name become its identity and display name,
// so that the exclusion picker's ids block it. A window fills a display when its frame equals a
// RandR monitor or it is in the _NET_WM_STATE_FULLSCREEN state. Opens its own short connection
// per read, and keeps the desktop entries until their folders change (desktop_entry_cache.h);
// safe to read from more than one thread. Without an X server (Wayland without X, no DISPLAY)
// there is never a window.
class X11ForegroundProbe final : public activity::ForegroundProbe {
public:
    // `display`: the X display name; nothing means the DISPLAY environment variable.
    // `desktop`: where the desktop entries are; nothing means the user's (userDesktopLookup).
    explicit X11ForegroundProbe(std::optional<std::string> display = std::nullopt,
                                std::optional<DesktopLookup> desktop = std::nullopt);

    std::optional<activity::ForegroundWindow> read() override;
    std::optional<activity::DisplayRect> fullscreenDisplay() override;

private:
    std::optional<std::string> display_;
    std::optional<DesktopLookup> desktop_;
    DesktopEntryCache entries_;
};

} // namespace tiko::platform::x11
