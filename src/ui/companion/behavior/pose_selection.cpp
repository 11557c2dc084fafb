/*
 * Filters the catalogue down to the poses allowed now, then draws one of them in proportion to its
 * weight.
 */
#include "ui/companion/behavior/pose_selection.h"

#include <algorithm>

namespace tiko::ui {

std::vector<const PoseDefinition*>
eligiblePoses(const std::function<bool(const std::string&)>& usable,
              const std::optional<std::string>& lastPoseId) {
    std::vector<const PoseDefinition*> poses;
    for (const PoseDefinition& pose : poseCatalogue()) {
        if (usable(pose.id)) {
            poses.push_back(&pose);
        }
    }
    // A sole usable pose stays in the list even if it was the last one, so the filter never
    // empties it.
    if (poses.size() > 1 && lastPoseId) {
        std::erase_if(poses, [&](const PoseDefinition* p) { return p->id == *lastPoseId; });
    }
    return poses;
}

const PoseDefinition* pickWeighted(const std::vector<const PoseDefinition*>& poses,
                                   RandomSource& random) {
    if (poses.empty()) {
        return nullptr;
    }
    double total = 0;
    for (const PoseDefinition* pose : poses) {
        total += pose->ambientWeight;
    }
    // With weights 1 and 3 and a draw of 0.5, r is 2: the first pose is passed, r drops to 1 and
    // the second wins.
    double r = random.next() * total;
    for (const PoseDefinition* pose : poses) {
        if (r <= pose->ambientWeight) {
            return pose;
        }
        r -= pose->ambientWeight;
    }
    // Reached only if rounding leaves r just above the last weight.
    return poses.back();
}

} // namespace tiko::ui
