#pragma once

#include "host/activity/foreground_window.h"

#include <optional>

namespace tiko::platform::windows {

// The foreground window through the Win32 API: GetForegroundWindow, GetWindowThreadProcessId,
// OpenProcess with limited query rights, QueryFullProcessImageNameW and the window text. The
// image path is brought to its long form, so that it matches the catalogue's ids even where
// the system reports a short (8.3) spelling. Windows of this process are marked as the
// companion's own. A window fills a display when its rectangle equals its monitor's; the
// desktop itself never does.
class WinForegroundProbe final : public activity::ForegroundProbe {
public:
    std::optional<activity::ForegroundWindow> read() override;
    std::optional<activity::DisplayRect> fullscreenDisplay() override;
};

// The long form of a path ("C:\PROGRA~1\x.exe" -> "C:\Program Files\x.exe"); the path itself
// when it has none (a missing file, a network path).
std::wstring longPathOf(const std::wstring& path);

} // namespace tiko::platform::windows
