#pragma once

#include "ui/companion/layout/entrance.h"

namespace tiko::ui {

// The sprite's slide through a screen edge in the stages the step-out cycle and the edge visit
// share; `elapsed` is the time spent in the stage, in seconds.

// The head tilts into the screen while peeking: 10° on the left side, -10° on the right.
double peekTilt(EdgeSide side);
// From wholly outside to half way in over the first 0.65 s, tilted.
Entrance peekingIn(EdgeSide side, double elapsed);
// The rest of the way in over the first 0.45 s of stepping in.
Entrance steppingIn(EdgeSide side, double elapsed);
// Out of view over 0.35 s.
Entrance slippingOut(EdgeSide side, double elapsed);

} // namespace tiko::ui
