#include "win_input_idle.h"

#include <windows.h>

namespace tiko::platform::windows {

std::optional<std::int64_t> WinInputIdle::millisecondsSinceLastInput() {
    LASTINPUTINFO info{};
    info.cbSize = sizeof(info);
    if (!GetLastInputInfo(&info)) {
        return std::nullopt;
    }
    // Both counts wrap every 49.7 days; unsigned subtraction keeps the difference right.
    const DWORD idle = GetTickCount() - info.dwTime;
    return static_cast<std::int64_t>(idle);
}

} // namespace tiko::platform::windows
