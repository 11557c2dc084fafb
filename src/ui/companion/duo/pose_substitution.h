#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tiko::ui {

// The animation a pack plays for a skit pose: the pose itself when the pack has it, else the
// first of its fallbacks the pack has, else "idle", else the pack's first animation ("" for a
// pack without animations).
std::string substitutePose(std::string_view name, const std::vector<std::string>& clipNames);

} // namespace tiko::ui
