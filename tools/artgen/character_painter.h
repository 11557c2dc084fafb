#pragma once

#include "character_look.h"
#include "tobble_pose.h"

class QPainter;

namespace tiko::artgen {

// The ground line of a 256 × 256 frame: the soles of the feet rest on it.
inline constexpr double kGroundY = 250.0;
inline constexpr double kFrameSize = 256.0;

// Draws a character of the family with the given look in one pose onto a 256 × 256 canvas (the
// painter may carry a further transform to draw at other sizes). Drawing is pure vector work
// with antialiasing.
void paintCharacter(QPainter& p, const CharacterLook& look, const Pose& pose);

} // namespace tiko::artgen
