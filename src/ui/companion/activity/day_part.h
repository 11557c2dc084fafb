#pragma once

#include <string_view>

namespace tiko::ui {

// The part of the day a comment is made in, by the local hour.
enum class DayPart { Morning, Afternoon, Evening, LateNight };

// 5-11 morning, 12-16 afternoon, 17-21 evening, otherwise late night.
DayPart dayPartAt(int localHour);

// "morning", "afternoon", "evening", "late-night".
std::string_view dayPartName(DayPart part);

} // namespace tiko::ui
