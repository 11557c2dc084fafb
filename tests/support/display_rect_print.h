#pragma once

#include "host/activity/fullscreen_display.h"

#include <ostream>

namespace tiko::activity {

// How test failures show a rectangle: 1920x1080+0+0.
inline void PrintTo(const DisplayRect& r, std::ostream* out) {
    *out << r.width << "x" << r.height << "+" << r.x << "+" << r.y;
}

} // namespace tiko::activity
