/*
 * Adds up frame time and, at each check, draws once for whether to go and once for where.
 */
#include "ui/companion/monitors/roam_chooser.h"

#include <algorithm>
#include <cstddef>

namespace tiko::ui {

std::optional<DisplayLink> RoamChooser::update(double dt, bool standing,
                                               const std::vector<DisplayLink>& links) {
    if (links.empty()) {
        return std::nullopt;
    }
    seconds_ += dt;
    if (seconds_ < kCheckSeconds) {
        return std::nullopt;
    }
    // Cleared before the draw, so a missed chance waits a full period again.
    seconds_ = 0;
    if (!standing || random_.next() >= kChance) {
        return std::nullopt;
    }
    // With three links, 0.5 gives 1.5 and so index 1.
    const auto pick = static_cast<std::size_t>(random_.next() * static_cast<double>(links.size()));
    return links[std::min(pick, links.size() - 1)];
}

} // namespace tiko::ui
