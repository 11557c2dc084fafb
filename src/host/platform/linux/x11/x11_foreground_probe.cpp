#include "x11_foreground_probe.h"

#include "base/unicode/unicode_text.h"
#include "compound_text.h"
#include "window_app_match.h"
#include "x11_monitors.h"
#include "xcb_properties.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace tiko::platform::x11 {

namespace {

const xcb_screen_t* screenOf(const Connection& conn) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn.c));
    for (int i = 0; i < conn.screen && it.rem > 0; ++i) {
        xcb_screen_next(&it);
    }
    return it.rem > 0 ? it.data : nullptr;
}

std::optional<std::uint32_t> cardinal(const std::optional<Property>& p) {
    if (!p || p->format != 32 || p->bytes.size() < 4)
        return std::nullopt;
    std::uint32_t value = 0;
    std::memcpy(&value, p->bytes.data(), 4);
    return value;
}

std::vector<std::uint32_t> cardinals(const std::optional<Property>& p) {
    std::vector<std::uint32_t> values;
    // An empty property gives an empty vector, whose data() may be null: nothing to copy.
    if (p && p->format == 32 && p->bytes.size() >= 4) {
        values.resize(p->bytes.size() / 4);
        std::memcpy(values.data(), p->bytes.data(), values.size() * 4);
    }
    return values;
}

struct ActiveWindow {
    const xcb_screen_t* screen;
    xcb_window_t window;
};

// The connection's screen and the window active on it; nothing without either.
std::optional<ActiveWindow> activeWindow(const Connection& conn) {
    const xcb_screen_t* screen = conn.ok() ? screenOf(conn) : nullptr;
    if (screen == nullptr)
        return std::nullopt;
    const auto active = cardinal(property(conn, screen->root, atom(conn, "_NET_ACTIVE_WINDOW"), 1));
    if (!active || *active == XCB_WINDOW_NONE)
        return std::nullopt;
    return ActiveWindow{screen, *active};
}

std::optional<std::uint32_t> processOf(const Connection& conn, xcb_window_t window) {
    const auto pid = cardinal(property(conn, window, atom(conn, "_NET_WM_PID"), 1));
    if (!pid || *pid == 0)
        return std::nullopt;
    return pid;
}

bool isOwnProcess(std::uint32_t pid) {
    return pid == static_cast<std::uint32_t>(::getpid());
}

bool hasAtom(const std::vector<std::uint32_t>& atoms, xcb_atom_t wanted) {
    return wanted != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
}

// The window's outer rectangle on the root (its frame, from the window manager's
// _NET_FRAME_EXTENTS) and its full-screen and maximized states. Nothing for a minimised window
// and for the desktop itself (a file manager's icons), which is as large as its screen.
std::optional<activity::WindowPlacement> placementOf(const Connection& conn, xcb_window_t root,
                                                     xcb_window_t window) {
    const auto types = cardinals(property(conn, window, atom(conn, "_NET_WM_WINDOW_TYPE")));
    const auto states = cardinals(property(conn, window, atom(conn, "_NET_WM_STATE")));
    if (hasAtom(types, atom(conn, "_NET_WM_WINDOW_TYPE_DESKTOP")) ||
        hasAtom(states, atom(conn, "_NET_WM_STATE_HIDDEN")))
        return std::nullopt;
    const auto geometry =
        own(xcb_get_geometry_reply(conn.c, xcb_get_geometry(conn.c, window), nullptr));
    const auto origin = own(xcb_translate_coordinates_reply(
        conn.c, xcb_translate_coordinates(conn.c, window, root, 0, 0), nullptr));
    if (!geometry || !origin)
        return std::nullopt;
    // Left, right, top, bottom; X coordinates are 16-bit, so larger values are nonsense.
    std::uint32_t extents[4] = {};
    if (const auto given = cardinals(property(conn, window, atom(conn, "_NET_FRAME_EXTENTS"), 4));
        given.size() == 4) {
        for (std::size_t i = 0; i < 4; ++i)
            extents[i] = std::min<std::uint32_t>(given[i], 0xFFFF);
    }
    const int border = geometry->border_width;
    const auto [left, right, top, bottom] = extents;
    activity::WindowPlacement placement;
    placement.frame = {origin->dst_x - border - static_cast<int>(left),
                       origin->dst_y - border - static_cast<int>(top),
                       geometry->width + 2 * border + static_cast<int>(left + right),
                       geometry->height + 2 * border + static_cast<int>(top + bottom)};
    placement.fullscreenState = hasAtom(states, atom(conn, "_NET_WM_STATE_FULLSCREEN"));
    placement.maximized = hasAtom(states, atom(conn, "_NET_WM_STATE_MAXIMIZED_VERT")) &&
                          hasAtom(states, atom(conn, "_NET_WM_STATE_MAXIMIZED_HORZ"));
    return placement;
}

std::optional<std::string> title(const Connection& conn, xcb_window_t window) {
    const xcb_atom_t utf8 = atom(conn, "UTF8_STRING");
    if (const auto p = property(conn, window, atom(conn, "_NET_WM_NAME"));
        p && p->format == 8 && p->type == utf8) {
        return text::validUtf8(p->bytes);
    }
    const auto p = property(conn, window, XCB_ATOM_WM_NAME);
    if (!p || p->format != 8)
        return std::nullopt;
    if (p->type == XCB_ATOM_STRING)
        return latin1ToUtf8(p->bytes);
    // xterm and other Xlib clients set a title that is not plain ASCII as COMPOUND_TEXT; read
    // as UTF-8 its accented letters would be lost and its escape sequences sent on.
    if (p->type == atom(conn, "COMPOUND_TEXT"))
        return compoundTextToUtf8(p->bytes);
    return text::validUtf8(p->bytes);
}

WindowClass windowClass(const Connection& conn, xcb_window_t window) {
    WindowClass names;
    const auto p = property(conn, window, XCB_ATOM_WM_CLASS, 256);
    if (!p || p->format != 8)
        return names;
    // "instance\0class\0"
    std::stringstream in(p->bytes);
    std::getline(in, names.instance, '\0');
    std::getline(in, names.className, '\0');
    return names;
}

std::optional<std::string> executableOf(std::uint32_t pid) {
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    std::string buffer(4096, '\0');
    const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size())
        return std::nullopt;
    buffer.resize(static_cast<std::size_t>(n));
    return buffer;
}

} // namespace

X11ForegroundProbe::X11ForegroundProbe(std::optional<std::string> display,
                                       std::optional<DesktopLookup> desktop)
    : display_(std::move(display))
    , desktop_(std::move(desktop)) {}

std::optional<activity::ForegroundWindow> X11ForegroundProbe::read() {
    const Connection conn(display_ ? display_->c_str() : nullptr);
    const auto active = activeWindow(conn);
    if (!active)
        return std::nullopt;
    const auto pid = processOf(conn, active->window);
    if (!pid)
        return std::nullopt;
    const auto image = executableOf(*pid);
    if (!image)
        return std::nullopt;

    const auto name = title(conn, active->window);
    auto window = activity::makeForegroundWindow(
        *image, name ? std::optional<std::string_view>(*name) : std::nullopt, isOwnProcess(*pid));
    if (window) {
        const WindowClass names = windowClass(conn, active->window);
        // The privacy filter knows credential prompts by these too: one started through an
        // interpreter (mono, python) has a generic executable.
        window->classInstance = text::validUtf8(names.instance);
        window->className = text::validUtf8(names.className);
        const auto apps = entries_.entries(desktop_ ? *desktop_ : userDesktopLookup());
        if (const auto* app = desktopAppForWindow(*apps, window->imagePath, names)) {
            window->appId = app->id;
            window->displayName = app->displayName;
        }
    }
    return window;
}

std::optional<activity::DisplayRect> X11ForegroundProbe::fullscreenDisplay() {
    const Connection conn(display_ ? display_->c_str() : nullptr);
    const auto active = activeWindow(conn);
    if (!active)
        return std::nullopt;
    // A window without a process id (or whose id names another PID namespace, as in a
    // sandbox) may still be a game: only our own windows are left out.
    if (const auto pid = processOf(conn, active->window); pid && isOwnProcess(*pid))
        return std::nullopt;
    const xcb_screen_t& screen = *active->screen;
    const auto placement = placementOf(conn, screen.root, active->window);
    if (!placement)
        return std::nullopt;
    const activity::DisplayRect whole{0, 0, screen.width_in_pixels, screen.height_in_pixels};
    return activity::displayFilledBy(*placement, monitorsOf(conn.c, screen.root, whole));
}

} // namespace tiko::platform::x11
