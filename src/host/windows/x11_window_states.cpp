/*
 * Sets window manager hints by talking to the X server over Qt's own xcb connection. The public
 * setters go through changeStates, which picks one of two routes by asking whether the window is
 * mapped: it edits the property directly before mapping, or sends a request to the root window
 * afterwards. Both routes end in check, which turns an X error into a Status. setSticky adds a
 * second step for the desktop number. Without an X11 connection the setters succeed without doing
 * anything.
 */
#include "x11_window_states.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace tiko::host::x11 {
namespace {

// Null when there is no application object or Qt runs on another platform, such as Wayland. Qt
// owns the connection, so it must not be closed here.
xcb_connection_t* connection() {
    auto* native = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return native ? native->connection() : nullptr;
}

// The 0 asks the server to create the atom if it does not exist yet. Replies from xcb are
// allocated with malloc and must be freed by the caller, here and in the helpers below.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto cookie = xcb_intern_atom(
        c, 0, static_cast<std::uint16_t>(std::char_traits<char>::length(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    if (reply == nullptr) {
        return XCB_ATOM_NONE;
    }
    const xcb_atom_t a = reply->atom;
    std::free(reply);
    return a;
}

// A geometry reply also names the root window of the screen the window is on, so the right root is
// found with several screens.
xcb_window_t rootOf(xcb_connection_t* c, xcb_window_t window) {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (g == nullptr) {
        return XCB_WINDOW_NONE;
    }
    const xcb_window_t root = g->root;
    std::free(g);
    return root;
}

bool isMapped(xcb_connection_t* c, xcb_window_t window) {
    auto* attrs = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    if (attrs == nullptr) {
        return false;
    }
    // A window that is mapped but has an unmapped ancestor also counts as mapped. A failed query,
    // above, counts as unmapped.
    const bool mapped = attrs->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(attrs);
    return mapped;
}

Status check(xcb_connection_t* c, xcb_void_cookie_t cookie, const char* what) {
    // Waits for the server's answer, so it needs a cookie from a _checked request; errors of
    // unchecked ones go to the event queue instead.
    if (xcb_generic_error_t* e = xcb_request_check(c, cookie)) {
        const int code = e->error_code;
        std::free(e);
        return Status::failure(std::string("X11 error ") + std::to_string(code) + " while " + what);
    }
    return {};
}

// Asks the window manager to change a property of a mapped window (it owns them then).
Status requestFromWindowManager(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type,
                                std::array<std::uint32_t, 5> data, const char* what) {
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = window;
    ev.type = type;
    for (std::size_t i = 0; i < data.size(); ++i) {
        ev.data.data32[i] = data[i];
    }
    // These two masks deliver the event to the window manager, which listens for them on the root
    // window. Success means that the server accepted the event, not that the window manager acted
    // on it.
    auto cookie = xcb_send_event_checked(c, 0, rootOf(c, window),
                                         XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT |
                                             XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                                         reinterpret_cast<const char*>(&ev));
    return check(c, cookie, what);
}

std::vector<xcb_atom_t> currentStates(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netWmState) {
    std::vector<xcb_atom_t> out;
    // Reads up to 64 atoms, as the length is counted in 32-bit units.
    auto cookie = xcb_get_property(c, 0, w, netWmState, XCB_ATOM_ATOM, 0, 64);
    if (xcb_get_property_reply_t* r = xcb_get_property_reply(c, cookie, nullptr)) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
        // The length comes in bytes: 12 bytes are 3 atoms. A property that is not set gives an
        // empty list.
        const int n = xcb_get_property_value_length(r) / int(sizeof(xcb_atom_t));
        out.assign(atoms, atoms + n);
        std::free(r);
    }
    return out;
}

// Adds or removes EWMH states: by property before the window is mapped, by a client message
// to the root window afterwards (the window manager owns the property then).
Status changeStates(std::uint32_t window, bool on, std::initializer_list<const char*> names) {
    xcb_connection_t* c = connection();
    if (c == nullptr) {
        return {};
    }
    if (window == XCB_WINDOW_NONE) {
        return Status::failure("the window has no X11 window yet");
    }
    const xcb_atom_t netWmState = atom(c, "_NET_WM_STATE");
    std::vector<xcb_atom_t> states;
    for (const char* n : names) {
        states.push_back(atom(c, n));
    }
    if (!isMapped(c, window)) {
        // The write below replaces the whole property, so the present states are read first to
        // keep those that are not being changed.
        auto current = currentStates(c, window, netWmState);
        for (xcb_atom_t s : states) {
            // Erasing first keeps an atom from being listed twice when it is turned on again.
            std::erase(current, s);
            if (on) {
                current.push_back(s);
            }
        }
        auto cookie = xcb_change_property_checked(
            c, XCB_PROP_MODE_REPLACE, window, netWmState, XCB_ATOM_ATOM, 32,
            static_cast<std::uint32_t>(current.size()), current.data());
        return check(c, cookie, "setting _NET_WM_STATE");
    }
    // Skip-taskbar and skip-pager travel together in one message; a single state such as above is
    // sent with 0 in the second place.
    for (std::size_t i = 0; i < states.size(); i += 2) {
        // 1/0: _NET_WM_STATE_ADD / _REMOVE; up to two states a message; source 1: an
        // ordinary application.
        const std::uint32_t second = i + 1 < states.size() ? states[i + 1] : 0;
        if (auto s = requestFromWindowManager(c, window, netWmState,
                                              {on ? 1u : 0u, states[i], second, 1, 0},
                                              "asking the window manager for _NET_WM_STATE");
            !s) {
            return s;
        }
    }
    return {};
}

} // namespace

bool available() {
    return connection() != nullptr;
}

Status setSkipTaskbar(std::uint32_t window, bool on) {
    return changeStates(window, on, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
}

Status setAbove(std::uint32_t window, bool on) {
    return changeStates(window, on, {"_NET_WM_STATE_ABOVE"});
}

Status setSticky(std::uint32_t window, bool on) {
    xcb_connection_t* c = connection();
    if (c == nullptr) {
        return {};
    }
    // The sticky state and the desktop number are set separately; if the first fails, the desktop
    // is left untouched.
    if (auto s = changeStates(window, on, {"_NET_WM_STATE_STICKY"}); !s) {
        return s;
    }
    // Desktop 0xFFFFFFFF means "all desktops".
    const xcb_atom_t desktop = atom(c, "_NET_WM_DESKTOP");
    if (!isMapped(c, window)) {
        // Without the property the window manager chooses the desktop itself when the window is
        // mapped.
        if (!on) {
            return check(c, xcb_delete_property_checked(c, window, desktop),
                         "clearing _NET_WM_DESKTOP");
        }
        const std::uint32_t all = 0xFFFFFFFFu;
        return check(c,
                     xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, window, desktop,
                                                 XCB_ATOM_CARDINAL, 32, 1, &all),
                     "setting _NET_WM_DESKTOP");
    }
    // The 1 again marks an ordinary application. Turning the hint off asks for desktop 0, the
    // first one, as the earlier desktop is not remembered.
    return requestFromWindowManager(c, window, desktop, {on ? 0xFFFFFFFFu : 0u, 1, 0, 0, 0},
                                    "asking the window manager for _NET_WM_DESKTOP");
}

} // namespace tiko::host::x11
