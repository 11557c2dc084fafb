#include "x11_display_check.h"

#include "xcb_properties.h"

#include <cstdlib>

namespace tiko::platform::x11 {

std::optional<std::string> displayProblem() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        return std::string("no X display to show the companion on (DISPLAY is not set)");
    }
    if (!Connection(name).ok()) {
        return "cannot open the X display \"" + std::string(name) + "\"";
    }
    return std::nullopt;
}

} // namespace tiko::platform::x11
