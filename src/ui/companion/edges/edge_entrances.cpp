/*
 * Turns the seconds spent in a stage into a sideways shift and tilt of the sprite, holding the end
 * value once the slide is over.
 */
#include "ui/companion/edges/edge_entrances.h"

#include <algorithm>

namespace tiko::ui {

namespace {
constexpr double kPeekTilt = 10;
constexpr double kPeekSlide = 0.65;
constexpr double kPeekDepth = 0.48;
constexpr double kStepInSlide = 0.45;
constexpr double kSlipOut = 0.35;
} // namespace

double peekTilt(EdgeSide side) {
    return -outwardSign(side) * kPeekTilt;
}

Entrance peekingIn(EdgeSide side, double elapsed) {
    const double progress = std::min(1.0, elapsed / kPeekSlide);
    return {outwardSign(side) * (1 - kPeekDepth * progress), peekTilt(side)};
}

Entrance steppingIn(EdgeSide side, double elapsed) {
    // Starts at the shift where peekingIn() ends, so the sprite does not jump: on the left it goes
    // -1 to -0.52, then -0.52 to 0.
    return {outwardSign(side) * (1 - kPeekDepth) * std::max(0.0, 1 - elapsed / kStepInSlide), 0};
}

Entrance slippingOut(EdgeSide side, double elapsed) {
    return {outwardSign(side) * std::min(1.0, elapsed / kSlipOut), 0};
}

} // namespace tiko::ui
