#include "x11_display_check.h"

#include <cstdlib>
#include <xcb/xcb.h>

namespace tiko::platform::x11 {

std::optional<std::string> displayProblem() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        return std::string("no X display to show the companion on (DISPLAY is not set)");
    }
    xcb_connection_t* connection = xcb_connect(name, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed) {
        return "cannot open the X display \"" + std::string(name) + "\"";
    }
    return std::nullopt;
}

} // namespace tiko::platform::x11
