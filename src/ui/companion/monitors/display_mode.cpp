/*
 * Turns the stored display setting into a mode, and the mode into the display that holds the
 * character, if one does.
 */
#include "ui/companion/monitors/display_mode.h"

namespace tiko::ui {

DisplayMode parseDisplayMode(std::string_view text) {
    if (text == "follow-me") {
        return DisplayMode::FollowMe;
    }
    if (text == "roam") {
        return DisplayMode::Roam;
    }
    // The match is exact, so "Roam" with a capital also ends up as Primary.
    return text == "specific" ? DisplayMode::Specific : DisplayMode::Primary;
}

const DisplayInfo* pinnedDisplay(DisplayMode mode, const std::optional<std::string>& specificId,
                                 const std::vector<DisplayInfo>& displays) {
    switch (mode) {
    case DisplayMode::FollowMe:
    case DisplayMode::Roam:
        return nullptr;
    case DisplayMode::Specific:
        // No id and an id without a display both give null here and go on to the primary display.
        if (const DisplayInfo* chosen = specificId ? displayById(displays, *specificId) : nullptr) {
            return chosen;
        }
        break;
    case DisplayMode::Primary:
        break;
    }
    return primaryDisplay(displays);
}

} // namespace tiko::ui
