#pragma once

#include "desktop_app_catalogue.h"

#include <string>
#include <string_view>
#include <vector>

namespace tiko::platform::x11 {

// The two names of a window's WM_CLASS property.
struct WindowClass {
    std::string instance;
    std::string className;
};

// The desktop entry a window belongs to, or null. First the entry whose id is the window's
// executable path (lower-cased), so that a program started directly keeps its path as identity;
// then, as freedesktop.org desktops do, the first entry whose StartupWMClass is the window's
// class or instance, and then the first whose desktop-file id without ".desktop" is. Letter
// case is ignored in the names: Chromium's class is "Chromium" and its entry says "chromium".
const DesktopApp* desktopAppForWindow(const std::vector<DesktopApp>& apps,
                                      std::string_view imagePathLower,
                                      const WindowClass& windowClass);

} // namespace tiko::platform::x11
