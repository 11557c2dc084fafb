#include "xcb_properties.h"

#include <cstring>

namespace tiko::platform::x11 {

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

std::optional<Property> property(const Connection& conn, xcb_window_t window, xcb_atom_t name,
                                 std::uint32_t maxLongs) {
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

} // namespace tiko::platform::x11
