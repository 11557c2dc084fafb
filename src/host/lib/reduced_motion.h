#pragma once

namespace tiko::host {

// Whether the operating system asks for animations to be left out: Windows' animation effects
// switch, or on X11 the desktop's preference as its XSETTINGS manager publishes it. Qt 6.4 has
// no such hint of its own. Asked when an animation is about to start, so a change applies the
// next time.
bool systemPrefersReducedMotion();

} // namespace tiko::host
