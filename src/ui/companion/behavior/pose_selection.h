#pragma once

#include "ui/shared/page/random_source.h"
#include "ui/shared/characters/pose_catalogue.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tiko::ui {

// The catalogue poses the character may strike now, in catalogue order: those `usable`
// accepts (in the available slots, in the player, not snoozed). With more than one, the pose
// started last is left out so that it is not repeated straight away.
std::vector<const PoseDefinition*>
eligiblePoses(const std::function<bool(const std::string&)>& usable,
              const std::optional<std::string>& lastPoseId);

// A pose chosen by ambient weight: r uniform in [0, total); the first pose with r at or
// below its weight wins, else r drops by that weight; the last pose is the fallback.
// Null for an empty list.
const PoseDefinition* pickWeighted(const std::vector<const PoseDefinition*>& poses,
                                   RandomSource& random);

} // namespace tiko::ui
