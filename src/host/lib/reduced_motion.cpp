/*
 * Forwards the question to the Windows or X11 query chosen at compile time, keeping no answer
 * between calls.
 */
#include "reduced_motion.h"

#ifdef _WIN32
#include "host/platform/windows/win_reduced_motion.h"
#else
#include "host/platform/linux/x11/x11_reduced_motion.h"
#endif

namespace tiko::host {

bool systemPrefersReducedMotion() {
#ifdef _WIN32
    return platform::windows::windowsPrefersReducedMotion();
#else
    return platform::x11::x11PrefersReducedMotion();
#endif
}

} // namespace tiko::host
