#pragma once

#include <nlohmann/json.hpp>

namespace tiko::schedules {

// Which page wrote the schedule tables. "schedule-changed" names it, so that each page can pass
// over its own announcement and reload only for the other page's writes.
enum class ScheduleWriter { Companion, Settings };

// {"writer": "companion"} or {"writer": "settings"}.
nlohmann::ordered_json scheduleChangePayload(ScheduleWriter writer);

// False for a payload that names no writer or another one.
bool announcedBy(const nlohmann::ordered_json& payload, ScheduleWriter writer);

} // namespace tiko::schedules
