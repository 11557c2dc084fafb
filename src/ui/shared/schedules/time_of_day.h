#pragma once

#include "local_time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tiko::schedules {

// Minutes since local midnight, 0 to 1439: rounded, wrapped (-1 gives 1439); not finite gives 0.
int normalizeMinutes(double minutes);

// "HH:MM" of the normalised minutes.
std::string formatTimeOfDay(double minutes);

// "7:05" or " 07:05 " give 425; hours 0-23, minutes exactly two digits 00-59.
std::optional<int> parseTimeOfDay(std::string_view text);

// The next instant after `nowMs` whose local time is `minutes` (see fromLocal for skipped and
// repeated hours). When today's time has passed, the next day keeps the time of day it
// resolved to today.
std::int64_t nextOccurrence(int minutes, std::int64_t nowMs, const LocalTimeZone& zone);

// Whole number in base 36 with lower-case digits, as generated ids use it.
std::string toBase36(std::int64_t value);

} // namespace tiko::schedules
