#pragma once

namespace tiko::platform::windows {

// Whether the user switched Windows' animation effects off ("Show animations in Windows",
// SPI_GETCLIENTAREAANIMATION), the setting web browsers read as a wish for reduced motion. Qt
// does not read it: its UI effects follow SPI_GETUIEFFECTS, a different switch.
bool windowsPrefersReducedMotion();

} // namespace tiko::platform::windows
