#pragma once

#include "base/result.h"

#include <cstdint>

namespace tiko::host::x11 {

// Window manager hints Qt does not set for a tool window on X11: skip the taskbar and pager,
// stay above, and show on every workspace. Each call works both before the window is mapped
// (the property the window manager reads at map time) and after (a request to the window
// manager). Outside an X11 session they do nothing and succeed.
bool available();
Status setSkipTaskbar(std::uint32_t window, bool on);
Status setAbove(std::uint32_t window, bool on);
Status setSticky(std::uint32_t window, bool on);

} // namespace tiko::host::x11
