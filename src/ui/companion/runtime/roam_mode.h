#pragma once

#include <string_view>

namespace tiko::ui {

// Where the character may be: on screen all the time, only while it presents something (hidden
// at an edge otherwise), or on screen but never wandering.
enum class RoamMode { Always, RemindersOnly, Never };

// The stored text ("always", "reminders-only", "never"); anything else counts as "always".
constexpr RoamMode parseRoamMode(std::string_view text) {
    if (text == "reminders-only") {
        return RoamMode::RemindersOnly;
    }
    return text == "never" ? RoamMode::Never : RoamMode::Always;
}

} // namespace tiko::ui
