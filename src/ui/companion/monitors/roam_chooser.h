#pragma once

#include "ui/companion/monitors/display_link.h"
#include "ui/shared/page/random_source.h"

#include <optional>
#include <vector>

namespace tiko::ui {

// In roam mode the character now and then wanders off to another display on its own: every
// 25 s of autonomous frames, when it stands still, it may take one of its display's links.
class RoamChooser {
public:
    static constexpr double kCheckSeconds = 25;
    static constexpr double kChance = 0.35;

    explicit RoamChooser(RandomSource& random)
        : random_(random) {}

    // Counts a frame of autonomous behaviour on a display with these links; the link to
    // take when it is time to go. Links that do not touch count as much as those that do.
    std::optional<DisplayLink> update(double dt, bool standing,
                                      const std::vector<DisplayLink>& links);
    void reset() { seconds_ = 0; }

private:
    RandomSource& random_;
    double seconds_ = 0;
};

} // namespace tiko::ui
