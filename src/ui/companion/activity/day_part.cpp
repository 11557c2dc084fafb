/*
 * Sorts a local hour into a part of the day, start hour included and end hour excluded, so 12 is
 * already afternoon.
 */
#include "day_part.h"

#include <array>

namespace tiko::ui {

DayPart dayPartAt(int localHour) {
    if (localHour >= 5 && localHour < 12) {
        return DayPart::Morning;
    }
    if (localHour >= 12 && localHour < 17) {
        return DayPart::Afternoon;
    }
    if (localHour >= 17 && localHour < 22) {
        return DayPart::Evening;
    }
    return DayPart::LateNight;
}

std::string_view dayPartName(DayPart part) {
    // The order must follow the DayPart enumerators, whose values are the index.
    static constexpr std::array<std::string_view, 4> kNames = {"morning", "afternoon", "evening",
                                                               "late-night"};
    return kNames[static_cast<std::size_t>(part)];
}

} // namespace tiko::ui
