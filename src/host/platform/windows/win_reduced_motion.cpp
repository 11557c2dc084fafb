/*
 * Reads Windows' client-area animation flag and reports reduced motion only when the read succeeds
 * and the flag is off.
 */
#include "win_reduced_motion.h"

#include <windows.h>

namespace tiko::platform::windows {

bool windowsPrefersReducedMotion() {
    BOOL animations = TRUE;
    if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0)) {
        return false;
    }
    return animations == FALSE;
}

} // namespace tiko::platform::windows
