#pragma once

#include "ui/shared/displays/display_info.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tiko::ui {

// Which display the character lives on: where the user works, wherever it wanders, the primary
// display, or one the user chose.
enum class DisplayMode { FollowMe, Roam, Primary, Specific };

// The stored text ("follow-me", "roam", "primary", "specific"); anything else is "primary".
DisplayMode parseDisplayMode(std::string_view text);

// The display the mode holds the character on: none while following the user or roaming; a
// chosen display that is not there falls back to the primary one.
const DisplayInfo* pinnedDisplay(DisplayMode mode, const std::optional<std::string>& specificId,
                                 const std::vector<DisplayInfo>& displays);

} // namespace tiko::ui
