#pragma once

#include "tobble_pose.h"

class QPainter;

namespace tiko::artgen {

// The ground line of a 256 × 256 frame: the soles of the feet rest on it.
inline constexpr double kGroundY = 250.0;
inline constexpr double kFrameSize = 256.0;

// Draws Tiko Tobble in one pose onto a 256 × 256 canvas (the painter may carry a further
// transform to draw at other sizes). Drawing is pure vector work with antialiasing.
void paintTobble(QPainter& p, const Pose& pose);

} // namespace tiko::artgen
