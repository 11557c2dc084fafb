#pragma once

#include "tobble_pose.h"

#include <string>
#include <vector>

namespace tiko::artgen {

// One animation of the built-in pack: its manifest entry and the poses of the frames it owns.
// An animation that reuses another's folder ("wake" shows the sleep frame) owns no poses.
struct AnimationSpec {
    std::string name;
    int fps;
    bool loop;
    std::string folder;
    int frameCount;
    std::vector<Pose> poses;
};

// The 36 animations in manifest order, the same for every built-in character.
std::vector<AnimationSpec> tobbleAnimations();

// The pose used for the thumbnail and the icon.
Pose portraitPose();

} // namespace tiko::artgen
