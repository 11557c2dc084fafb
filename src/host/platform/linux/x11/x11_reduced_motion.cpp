#include "x11_reduced_motion.h"

#include "xcb_properties.h"
#include "xsettings.h"

namespace tiko::platform::x11 {

bool x11PrefersReducedMotion(const std::optional<std::string>& display) {
    const Connection conn(display ? display->c_str() : nullptr);
    if (!conn.ok()) {
        return false;
    }
    const std::string selection = "_XSETTINGS_S" + std::to_string(conn.screen);
    const xcb_atom_t selectionAtom = atom(conn, selection.c_str());
    if (selectionAtom == XCB_ATOM_NONE) {
        return false;
    }
    const auto owner = own(xcb_get_selection_owner_reply(
        conn.c, xcb_get_selection_owner(conn.c, selectionAtom), nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE) {
        return false;
    }
    const auto settings = property(conn, owner->owner, atom(conn, "_XSETTINGS_SETTINGS"));
    if (!settings || settings->format != 8) {
        return false;
    }
    const auto animations = xsettingsInteger(settings->bytes, "Gtk/EnableAnimations");
    return animations && *animations == 0;
}

} // namespace tiko::platform::x11
