#pragma once

#include "host/activity/fullscreen_display.h"

#include <cstdint>
#include <vector>

typedef struct xcb_connection_t xcb_connection_t;

namespace tiko::platform::x11 {

// The active monitors of the X screen whose root window is `root`, in root coordinates (which
// are physical pixels), from RandR 1.5. A server without such monitors counts as one monitor
// the size of the screen, `screen`.
std::vector<activity::DisplayRect> monitorsOf(xcb_connection_t* connection, std::uint32_t root,
                                              const activity::DisplayRect& screen);

} // namespace tiko::platform::x11
