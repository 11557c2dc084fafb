#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <xcb/xcb.h>

namespace tiko::platform::x11 {

// A short connection to an X server, for one reading.
struct Connection {
    // `display`: the X display name; null means the DISPLAY environment variable.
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

// The root window of the connection's screen, or none.
xcb_window_t rootOf(const Connection& conn);

// An atom that exists already, or none.
xcb_atom_t atom(const Connection& conn, const char* name);

struct Property {
    xcb_atom_t type = XCB_ATOM_NONE;
    std::uint8_t format = 0;
    std::string bytes;
};

// Up to `maxLongs` 32-bit units of a window's property, of any type; nothing when it is not set.
std::optional<Property> property(const Connection& conn, xcb_window_t window, xcb_atom_t name,
                                 std::uint32_t maxLongs = 4096);

} // namespace tiko::platform::x11
