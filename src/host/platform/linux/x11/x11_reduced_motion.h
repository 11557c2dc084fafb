#pragma once

#include <optional>
#include <string>

namespace tiko::platform::x11 {

// Whether the desktop asks for animations to be left out. X11 has no standard switch for it:
// this reads "Gtk/EnableAnimations" from the XSETTINGS manager (GNOME, Xfce, MATE and Cinnamon
// publish their "enable animations" preference there), which is what GTK applications and web
// browsers follow. Without a manager or the setting, animations are on. Opens its own short
// connection per reading and keeps nothing.
bool x11PrefersReducedMotion(const std::optional<std::string>& display = std::nullopt);

} // namespace tiko::platform::x11
