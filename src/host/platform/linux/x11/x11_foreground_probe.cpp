#include "x11_foreground_probe.h"

#include "host/activity/unicode/unicode_text.h"
#include "window_app_match.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <xcb/xcb.h>

namespace tiko::platform::x11 {

namespace {

struct Connection {
    explicit Connection(const char* display)
        : c(xcb_connect(display, &screen)) {}
    ~Connection() { xcb_disconnect(c); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    bool ok() const { return c != nullptr && xcb_connection_has_error(c) == 0; }

    xcb_connection_t* c;
    int screen = 0;
};

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> own(T* reply) {
    return Reply<T>(reply, &std::free);
}

xcb_window_t rootOf(const Connection& conn) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn.c));
    for (int i = 0; i < conn.screen && it.rem > 0; ++i) {
        xcb_screen_next(&it);
    }
    return it.rem > 0 ? it.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

xcb_atom_t atom(const Connection& conn, const char* name) {
    auto reply = own(xcb_intern_atom_reply(
        conn.c, xcb_intern_atom(conn.c, 1, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

struct Property {
    xcb_atom_t type = XCB_ATOM_NONE;
    std::uint8_t format = 0;
    std::string bytes;
};

std::optional<Property> property(const Connection& conn, xcb_window_t window, xcb_atom_t name,
                                 std::uint32_t maxLongs = 4096) {
    if (name == XCB_ATOM_NONE)
        return std::nullopt;
    auto reply = own(xcb_get_property_reply(
        conn.c, xcb_get_property(conn.c, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, maxLongs),
        nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE)
        return std::nullopt;
    const int length = xcb_get_property_value_length(reply.get());
    Property p;
    p.type = reply->type;
    p.format = reply->format;
    p.bytes.assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
                   static_cast<std::size_t>(length > 0 ? length : 0));
    return p;
}

std::optional<std::uint32_t> cardinal(const std::optional<Property>& p) {
    if (!p || p->format != 32 || p->bytes.size() < 4)
        return std::nullopt;
    std::uint32_t value = 0;
    std::memcpy(&value, p->bytes.data(), 4);
    return value;
}

std::string latin1ToUtf8(const std::string& bytes) {
    std::u32string chars;
    for (unsigned char b : bytes)
        chars.push_back(b);
    return text::encodeUtf8(chars);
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
    // UTF8_STRING, or COMPOUND_TEXT whose ASCII part reads the same.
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
    if (!conn.ok())
        return std::nullopt;
    const xcb_window_t root = rootOf(conn);
    if (root == XCB_WINDOW_NONE)
        return std::nullopt;

    const auto active = cardinal(property(conn, root, atom(conn, "_NET_ACTIVE_WINDOW"), 1));
    if (!active || *active == XCB_WINDOW_NONE)
        return std::nullopt;
    const auto pid = cardinal(property(conn, *active, atom(conn, "_NET_WM_PID"), 1));
    if (!pid || *pid == 0)
        return std::nullopt;
    const auto image = executableOf(*pid);
    if (!image)
        return std::nullopt;

    const auto name = title(conn, *active);
    const bool own = *pid == static_cast<std::uint32_t>(::getpid());
    auto window = activity::makeForegroundWindow(
        *image, name ? std::optional<std::string_view>(*name) : std::nullopt, own);
    if (window) {
        const auto apps = entries_.entries(desktop_ ? *desktop_ : userDesktopLookup());
        if (const auto* app =
                desktopAppForWindow(*apps, window->imagePath, windowClass(conn, *active))) {
            window->appId = app->id;
            window->displayName = app->displayName;
        }
    }
    return window;
}

} // namespace tiko::platform::x11
