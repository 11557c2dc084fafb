#pragma once

#include "host/activity/foreground_window.h"

#include <optional>
#include <string>

namespace tiko::platform::x11 {

// Reads the active window through the EWMH properties of an X server: _NET_ACTIVE_WINDOW on
// the root, the window's _NET_WM_PID, the process image from /proc/PID/exe, and the title from
// _NET_WM_NAME or else WM_NAME. Opens its own short connection per read and keeps nothing.
// Without an X server (Wayland without X, no DISPLAY) there is never a window.
class X11ForegroundProbe final : public activity::ForegroundProbe {
public:
    // `display`: the X display name; nothing means the DISPLAY environment variable.
    explicit X11ForegroundProbe(std::optional<std::string> display = std::nullopt);

    std::optional<activity::ForegroundWindow> read() override;

private:
    std::optional<std::string> display_;
};

} // namespace tiko::platform::x11
