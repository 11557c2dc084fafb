#include "window_app_match.h"

#include "base/unicode/unicode_text.h"

#include <algorithm>

namespace tiko::platform::x11 {

namespace {

bool namesWindow(std::string_view name, const WindowClass& window) {
    return !name.empty() && (text::equalsIgnoringAsciiCase(name, window.className) ||
                             text::equalsIgnoringAsciiCase(name, window.instance));
}

template <typename Predicate>
const DesktopApp* firstWhere(const std::vector<DesktopApp>& apps, Predicate predicate) {
    const auto it = std::find_if(apps.begin(), apps.end(), predicate);
    return it == apps.end() ? nullptr : &*it;
}

} // namespace

const DesktopApp* desktopAppForWindow(const std::vector<DesktopApp>& apps,
                                      std::string_view imagePathLower,
                                      const WindowClass& windowClass) {
    if (const auto* byPath =
            firstWhere(apps, [&](const DesktopApp& app) { return app.id == imagePathLower; })) {
        return byPath;
    }
    if (const auto* byClass = firstWhere(apps, [&](const DesktopApp& app) {
            return namesWindow(app.startupWmClass, windowClass);
        })) {
        return byClass;
    }
    return firstWhere(
        apps, [&](const DesktopApp& app) { return namesWindow(app.desktopName, windowClass); });
}

} // namespace tiko::platform::x11
